// One GO press without a screen: the sample of N points with correlation R
// drawn into a 1280 x 900 image, as into a maximized window, and written as a
// PNG. It does the program's whole work for one press in a process of its own,
// so that the process can be timed beside another tool doing the same job.
//
//   press_headless N [R [OUT.png]]     (R: 0.5, OUT: press.png)
//
// On success it prints the process's peak resident memory in bytes
// ("peak-rss N BYTES") and the press's own times: its wall-clock seconds and
// the processor seconds of the thread that ran it ("press-seconds N WALL
// THREAD"); with helper threads (PVORBEL_THREADS, as in the window) the
// latter is the part of the work that stays on one thread. A failed press
// prints its message and exits with 1.

#include "core/URN.h"
#include "press/GoPress.h"
#include "press/ImageHost.h"
#include "window/QtText.h"
#include "window/SystemMemory.h"
#include "window/SystemThreads.h"

#include <QGuiApplication>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace {

// VmHWM of /proc/self/status, in bytes; 0 when it cannot be read.
unsigned long long PeakResident() {
    std::ifstream In("/proc/self/status");
    std::string Key;
    while (In >> Key) {
        if (Key == "VmHWM:") {
            unsigned long long Kilobytes = 0;
            In >> Kilobytes;
            return Kilobytes * 1024;
        }
        std::getline(In, Key);
    }
    return 0;
}

// The processor time of the calling thread, in seconds.
double ThreadSeconds() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s N [R [OUT.png]]\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication Application(argc, argv);
    const std::string N = argv[1];
    const std::string R = argc > 2 ? argv[2] : "0.5";
    const char* const Out = argc > 3 ? argv[3] : "press.png";

    TQtText Text{QFont()};
    TImageHost Host(1280, 900, Text);
    TPressInput Input;
    Input.NText = N;
    Input.RText = R;
    Input.AvailableMemory = AvailableMemory();
    Input.Threads = PressThreads();
    TNormalRN Generator;
    Generator.Init();
    const auto Started = std::chrono::steady_clock::now();
    const double ThreadStarted = ThreadSeconds();
    const TPressResult Result = RunGOPress(Host, Input, Generator);
    const double ThreadUsed = ThreadSeconds() - ThreadStarted;
    const std::chrono::duration<double> Wall = std::chrono::steady_clock::now() - Started;
    if (Result.Error) {
        std::fprintf(stderr, "%s\n", Result.Error->c_str());
        return 1;
    }
    if (!PixelView(std::as_const(Host.Image())).save(QString::fromLocal8Bit(Out), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", Out);
        return 1;
    }
    std::printf("peak-rss %s %llu\n", N.c_str(), PeakResident());
    std::printf("press-seconds %s %.3f %.3f\n", N.c_str(), Wall.count(), ThreadUsed);
    return 0;
}
