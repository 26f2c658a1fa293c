#pragma once

// A job on a thread of its own that can be asked to stop: the press and the
// sample's save each run on one, and the window stops and joins them the same
// way whatever closes it.

#include <atomic>
#include <functional>
#include <thread>

class TJobThread {
public:
    // The job reads Stop at points where it can end early.
    using TJob = std::function<void(const std::atomic<bool>& Stop)>;

    // Starts Job on a new thread. An owner declares its TJobThread after
    // everything the job uses, so that the thread starts once that is in
    // place and is joined before it goes.
    explicit TJobThread(TJob Job) : FThread([this, Job = std::move(Job)] { Job(FStop); }) {}
    // Stops the job and waits for its thread.
    ~TJobThread() { Stop(); }
    TJobThread(const TJobThread&) = delete;
    TJobThread& operator=(const TJobThread&) = delete;

    // Asks the job to stop and returns once its thread has ended.
    void Stop() {
        FStop.store(true, std::memory_order_relaxed);
        Join();
    }
    // Returns once the thread has ended.
    void Join() {
        if (FThread.joinable())
            FThread.join();
    }

private:
    std::atomic<bool> FStop{false};
    std::thread FThread; // last: it starts once the stop flag is in place
};
