#pragma once

namespace plovera::cli {

// How a run ends when a signal comes. INT, TERM, HUP and QUIT remove the run's named temporary
// files and then end it with the signal's usual status. SIGXFSZ is ignored, so that a write
// past the file size limit fails with EFBIG and is reported like any other write error.
//
// A broken standard output: with listOnly (one list to standard output and nothing else) the
// run ends quietly by SIGPIPE, as cat does; otherwise the write fails with EPIPE and is reported
// (exit status 1, the files left as they were). A SIGPIPE sent by another process ends the run
// like the other signals.
void setUpSignals(bool listOnly);

} // namespace plovera::cli
