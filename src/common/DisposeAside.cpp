/*
 * One worker thread, started at the first post, runs release jobs in the order they were posted.
 * Each job runs with the lock released, so posting never waits on a job. On shutdown the worker
 * stops only once the queue is empty, so jobs posted earlier still run.
 */
#include "common/DisposeAside.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace disposeaside {

namespace {

class Worker {
public:
    Worker() : thread_([this] { run(); }) { }
    ~Worker()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void post(std::function<void()> release)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(release));
        }
        changed_.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            std::function<void()> release = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            release();
            release = nullptr;  // what it held goes here, off the window's thread
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    // It is declared last, so the mutex, the condition and the queue exist before the thread
    // starts running.
    std::thread thread_;
};

}  // namespace

void post(std::function<void()> release)
{
    static Worker worker;
    worker.post(std::move(release));
}

}  // namespace disposeaside
