#pragma once

#include <exception>
#include <thread>
#include <utility>

#include <pthread.h>
#include <signal.h>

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
    {
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &before);
        try {
            helper = std::thread([&] {
                try {
                    first();
                } catch (...) {
                    firstFailed = std::current_exception();
                }
            });
        } catch (...) {
            ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
            std::forward<Second>(second)();
            std::forward<First>(first)();
            return;
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
