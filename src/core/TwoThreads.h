#pragma once

#include "core/QuietThread.h"

#include <exception>
#include <thread>
#include <utility>

namespace plovera {

// Runs first on a thread of its own and second on this one, and returns once both are done,
// with the exception of either (the first's first). The thread takes no signals: in the command
// line they are the main thread's to handle. Without a thread to spare both run on this one,
// second, then first: first may wait for what second does, never the other way round, and
// second must let first go before it throws.
template <class First, class Second> void onTwoThreads(First&& first, Second&& second)
{
    std::exception_ptr firstFailed;
    std::thread helper;
    try {
        helper = startQuietThread([&] {
            try {
                first();
            } catch (...) {
                firstFailed = std::current_exception();
            }
        });
    } catch (...) {
        std::forward<Second>(second)();
        std::forward<First>(first)();
        return;
    }
    std::exception_ptr secondFailed;
    try {
        second();
    } catch (...) {
        secondFailed = std::current_exception();
    }
    helper.join();
    if (firstFailed)
        std::rethrow_exception(firstFailed);
    if (secondFailed)
        std::rethrow_exception(secondFailed);
}

} // namespace plovera
