#pragma once

// The window's one long pass at a time: Process, an export, and whatever later reads or
// writes a large file. Every pass starts here, so a second one is refused while one runs,
// the navigation is locked for exactly as long, and the Cancel beside a progress bar and the
// quit question both reach the pass that runs.

#include "gui/generate/BackgroundRun.h"

#include <QObject>

#include <memory>

namespace plovera::gui {

class RunController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~RunController() override;

    // A pass while it lives: its BackgroundRun takes one or more parts of the pass, and a
    // cancel stops them all.
    class Pass {
    public:
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass();
        BackgroundRun& run() { return *m_run; }

    private:
        friend class RunController;
        Pass(RunController& controller, BackgroundRun::FrameHandler onFrame);
        RunController& m_controller;
        std::unique_ptr<BackgroundRun> m_run;
    };

    // Starts a pass that shows its progress through onFrame; none while another runs.
    std::unique_ptr<Pass> begin(BackgroundRun::FrameHandler onFrame);
    bool running() const { return m_current != nullptr; }
    // Stops the pass that runs, if any, at its next progress report.
    void cancel();

signals:
    // True when a pass starts, false when it has ended (on the window's thread).
    void runningChanged(bool running);

private:
    BackgroundRun* m_current = nullptr;
};

} // namespace plovera::gui
