#include "window/SaveThread.h"

#include <utility>

TSaveThread::TSaveThread(QString Path, TWrite Write, TEnded Ended)
    : FPath(std::move(Path)), FWrite(std::move(Write)), FEnded(std::move(Ended)),
      FThread([this] { Run(); }) {}

TSaveThread::~TSaveThread() {
    Stop();
}

void TSaveThread::Stop() {
    FStop.store(true, std::memory_order_relaxed);
    Join();
}

void TSaveThread::Join() {
    if (FThread.joinable())
        FThread.join();
}

void TSaveThread::Run() {
    {
        // QSaveFile writes a temporary file beside the target and renames it
        // over the target only once everything is written: a failed or
        // stopped save leaves no half-written file, and an earlier file of
        // that name as it was.
        QSaveFile File(FPath);
        if (!File.open(QIODevice::WriteOnly)) {
            FFailure = File.errorString();
        } else if (!FWrite(File, FStop)) {
            if (!FStop.load(std::memory_order_relaxed))
                FFailure = File.errorString();
            File.cancelWriting();
            File.commit();
        } else if (!File.commit()) {
            FFailure = File.errorString();
        }
    }
    FEnded();
}
