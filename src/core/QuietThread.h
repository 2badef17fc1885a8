#pragma once

// Threads besides the main one. In the command line the signals are the main thread's to take:
// its handlers, and the commit that holds the signals back, rely on that.

#include <csignal>
#include <thread>
#include <utility>

#include <pthread.h>

namespace plovera {

// Starts body on a thread that takes no signals. Throws std::system_error as std::thread does.
template <class Body> std::thread startQuietThread(Body&& body)
{
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    struct Restore {
        const sigset_t& mask;
        ~Restore() { ::pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore { before };
    return std::thread(std::forward<Body>(body));
}

} // namespace plovera
