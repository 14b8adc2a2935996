#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

// Items passed from one thread that makes them to one that uses them, at most
// `capacity` waiting, so that the maker never runs far ahead of the user.
// Either side may end early: the maker by `finish` (with the error that stopped it),
// the user by `abandon`, after which `put` refuses.
template <typename T> class HandOff {
public:
    explicit HandOff(size_t capacity) : capacity_(capacity) { }

    // False when the user has abandoned the hand-off: the maker should stop.
    bool put(T item)
    {
        std::unique_lock lock(mutex_);
        roomFree_.wait(lock, [&] { return items_.size() < capacity_ || abandoned_; });
        if (abandoned_)
            return false;
        items_.push_back(std::move(item));
        itemReady_.notify_one();
        return true;
    }

    // The next item; nothing once the maker has finished and every item is taken.
    // Rethrows the error the maker finished with.
    std::optional<T> take()
    {
        std::unique_lock lock(mutex_);
        itemReady_.wait(lock, [&] { return !items_.empty() || finished_; });
        if (items_.empty()) {
            if (error_)
                std::rethrow_exception(error_);
            return std::nullopt;
        }
        T item = std::move(items_.front());
        items_.pop_front();
        roomFree_.notify_one();
        return item;
    }

    void finish(std::exception_ptr error = nullptr)
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        error_ = error;
        itemReady_.notify_all();
    }

    void abandon()
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        items_.clear();
        roomFree_.notify_all();
    }

private:
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable itemReady_;
    std::condition_variable roomFree_;
    std::deque<T> items_;
    bool finished_ = false;
    bool abandoned_ = false;
    std::exception_ptr error_;
};
