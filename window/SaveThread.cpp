#include "window/SaveThread.h"

#include <utility>

TSaveThread::TSaveThread(QString Path, TWrite Write, TEnded Ended)
    : FPath(std::move(Path)), FWrite(std::move(Write)), FEnded(std::move(Ended)),
      FJob([this](const std::atomic<bool>& Stop) { Run(Stop); }) {}

void TSaveThread::Run(const std::atomic<bool>& Stop) {
    {
        // QSaveFile writes a temporary file beside the target and renames it
        // over the target only once everything is written: a failed or
        // stopped save leaves no half-written file, and an earlier file of
        // that name as it was.
        QSaveFile File(FPath);
        if (!File.open(QIODevice::WriteOnly)) {
            FFailure = File.errorString();
        } else if (!FWrite(File, Stop)) {
            if (!Stop.load(std::memory_order_relaxed))
                FFailure = File.errorString();
            File.cancelWriting();
            File.commit();
        } else if (!File.commit()) {
            FFailure = File.errorString();
        }
    }
    FEnded();
}
