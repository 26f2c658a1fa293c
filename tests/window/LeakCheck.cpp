// A start, five presses (two of them failing after the sample was made) and a
// close of the real main window, then LeakSanitizer's check of the whole
// process. A block lost on purpose before it shows that the check is live: a
// check that sees no leaks at all would pass anything.
//
// Built only with the sanitizers. Exit status 0: no leak; 1: a leak or a dead
// check; 2: the scenario itself went wrong.

#include "window/UVorbel.h"

#include "PressWait.h"

#include <sanitizer/lsan_interface.h>

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// LeakSanitizer looks for plain pointers; a masked one does not keep the
// block reachable, yet lets the block be freed afterwards.
constexpr uintptr_t Mask = 0x5A5A5A5A5A5A5A5A;
uintptr_t MaskedCanary = 0;

__attribute__((noinline)) void LoseCanary() {
    MaskedCanary = reinterpret_cast<uintptr_t>(new char[64]) ^ Mask;
}

__attribute__((noinline)) void FreeCanary() {
    delete[] reinterpret_cast<char*>(MaskedCanary ^ Mask);
    MaskedCanary = 0;
}

struct TPress {
    const char *N, *R, *Error; // Error: nullptr for a press that completes
};

int RunWindow(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    std::vector<std::string> Shown;
    {
        TForm1 Form1;
        Form1.SetErrorDisplay(
            [&Shown](const std::string&, const std::string& Text) { Shown.push_back(Text); });
        Form1.show();
        const TPress Presses[] = {
            {"5", "0.0", nullptr},
            {"1000", "0.5", nullptr},
            {"1", "0.0", "不正な浮動小数点数演算命令."},
            {"20", "1.5", "The value of R is not valid."},
            {"100000", "-1", nullptr},
        };
        for (const TPress& P : Presses) {
            const size_t Before = Shown.size();
            Form1.NEdit->setText(QString::fromUtf8(P.N));
            Form1.REdit->setText(QString::fromUtf8(P.R));
            Form1.GOButton->click();
            if (!WaitForPressEnd(Form1)) {
                std::fprintf(stderr, "press N = %s, R = %s: no end\n", P.N, P.R);
                return 2;
            }
            const bool Failed = Shown.size() != Before;
            if (Failed != (P.Error != nullptr) || (Failed && Shown.back() != P.Error)) {
                std::fprintf(stderr, "press N = %s, R = %s: unexpected outcome\n", P.N, P.R);
                return 2;
            }
        }
        Form1.ExitButton->click();
        if (NormalRN != nullptr || Form1.isVisible()) {
            std::fprintf(stderr, "Exit did not close the window\n");
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    LoseCanary();
    std::fprintf(stderr, "-- a block of 64 bytes is lost on purpose; its report must follow\n");
    if (__lsan_do_recoverable_leak_check() == 0) {
        std::fprintf(stderr, "FAIL: LeakSanitizer did not find the lost block: it is not active\n");
        return 1;
    }
    FreeCanary();
    std::fprintf(stderr, "-- the window's start, five presses and close; no report may follow\n");

    if (const int Status = RunWindow(argc, argv); Status != 0)
        return Status;
    if (__lsan_do_recoverable_leak_check() != 0) {
        std::fprintf(stderr, "FAIL: memory leaked\n");
        return 1;
    }
    std::fprintf(stderr, "-- no leak\n");
    return 0;
}
