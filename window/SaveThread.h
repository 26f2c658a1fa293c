#pragma once

// A file saved on a thread of its own, so that the window stays live while a
// long sample is made again and written: written whole under its name or not
// at all (QSaveFile), and stopped with nothing left when the window closes.

#include "window/JobThread.h"

#include <QSaveFile>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class TSaveThread {
public:
    // Writes the file's content into the open file; false on a write error.
    // Stop is set when the save is to end early.
    using TWrite = std::function<bool(QSaveFile& File, const std::atomic<bool>& Stop)>;
    // Called on the save's thread, last: Failure can be read after Join.
    using TEnded = std::function<void()>;

    TSaveThread(QString Path, TWrite Write, TEnded Ended);
    // Destroying it stops the save and waits for its thread.

    // Asks the save to stop, leaving no file and any earlier file of the name
    // as it was, and returns once its thread has ended.
    void Stop() { FJob.Stop(); }
    // Returns once the thread has ended.
    void Join() { FJob.Join(); }

    const QString& Path() const { return FPath; }
    // Why the save failed, with the system's reason; none when the file was
    // written (or the save stopped). Read it only after Join or Stop.
    const std::optional<QString>& Failure() const { return FFailure; }

private:
    void Run(const std::atomic<bool>& Stop);

    QString FPath;
    TWrite FWrite;
    TEnded FEnded;
    std::optional<QString> FFailure;
    TJobThread FJob; // last: it starts once everything above is in place
};
