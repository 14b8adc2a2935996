#pragma once

#include <functional>
#include <memory>
#include <utility>

// Lets go of large values (lists of hundreds of thousands of rows) on a thread of its
// own: freeing them one string at a time would hold the window for tens of
// milliseconds when a long list is replaced by a short one. The values must be safe
// to release on another thread (Qt's implicitly shared containers are).
namespace disposeaside {

void post(std::function<void()> release);

template <typename T> void dispose(T&& value)
{
    // The one owner goes into the job: no copy left here may end up the last.
    post([held = std::make_shared<std::decay_t<T>>(std::forward<T>(value))]() mutable { held.reset(); });
}

}  // namespace disposeaside
