#include "cli/Signals.h"

#include "cli/AtomicFile.h"

#include <csignal>

#include <unistd.h>

namespace plovera::cli {

namespace {

void endBySignal(int signal, siginfo_t* info, void*)
{
    // A write into a pipe nobody reads raises SIGPIPE in the writer itself; the write then fails
    // with EPIPE, which the run reports.
    if (signal == SIGPIPE && info && info->si_pid == ::getpid())
        return;
    removeTempFilesNow();
    ::signal(signal, SIG_DFL);
    // Held while its handler runs: raised again, it ends the process once let through.
    ::raise(signal);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    ::sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

} // namespace

void setUpSignals(bool listOnly)
{
    struct sigaction action { };
    action.sa_sigaction = endBySignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        struct sigaction before { };
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    if (listOnly)
        ::signal(SIGPIPE, SIG_DFL);
    else
        ::sigaction(SIGPIPE, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace plovera::cli
