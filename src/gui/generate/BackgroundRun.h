#pragma once

// A long pass of the core run from the window: on a worker thread while the window keeps
// painting and answering, its progress shown at screen pace, and stopped at its next progress
// report once cancelled. The window waits for the pass in its own message loop, so the code
// that starts a pass reads straight through to what follows it.

#include "core/Progress.h"
#include "gui/main/controls/ProgressBar.h"

#include <exception>
#include <functional>

namespace plovera::gui {

class BackgroundRun {
public:
    enum class Outcome { Finished, Cancelled, Failed };
    using Work = std::function<void(Progress&)>;
    // Shows what the pass reported; called on the window's thread about once a frame and once
    // more when the pass has ended.
    using FrameHandler = std::function<void(const RunProgress::Reading&)>;

    explicit BackgroundRun(FrameHandler onFrame);
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Runs work on a worker thread and returns once it has ended. Work must not touch a
    // widget; it reads only what it was given.
    Outcome runOnWorker(const Work& work);
    // Runs work on the window's thread, for passes that fill widgets: the window catches up
    // at each progress report, about once a frame.
    Outcome runHere(const Work& work);

    // Stops the pass running now at its next progress report, and every later one at its
    // first. Called from the window's thread, e.g. from inside a pass's message-loop turn.
    void cancel() { m_progress.cancel(); }
    bool cancelled() const { return m_progress.cancelled(); }
    bool running() const { return m_running; }

    // What made the last pass fail, when it returned Failed.
    std::exception_ptr failure() const { return m_failure; }

private:
    Outcome outcome(bool cancelledPass, std::exception_ptr failure);
    void showFrame();

    FrameHandler m_onFrame;
    RunProgress m_progress;
    std::uint64_t m_shownCaption = 0;
    std::exception_ptr m_failure;
    bool m_running = false;
};

} // namespace plovera::gui
