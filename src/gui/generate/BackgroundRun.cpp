#include "gui/generate/BackgroundRun.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>
#include <utility>

namespace plovera::gui {

namespace {

// Runs one pass and tells how it ended: cancelled at a progress report, or with what it threw.
void runPass(const BackgroundRun::Work& work, Progress& progress, bool& cancelledPass,
    std::exception_ptr& failure)
{
    try {
        work(progress);
    } catch (const RunCancelled&) {
        cancelledPass = true;
    } catch (...) {
        failure = std::current_exception();
    }
}

} // namespace

BackgroundRun::BackgroundRun(FrameHandler onFrame)
    : m_onFrame(std::move(onFrame))
{
}

void BackgroundRun::showFrame()
{
    const RunProgress::Reading reading = m_progress.read(m_shownCaption);
    m_shownCaption = reading.captionVersion;
    if (m_onFrame)
        m_onFrame(reading);
}

BackgroundRun::Outcome BackgroundRun::outcome(bool cancelledPass, std::exception_ptr failure)
{
    showFrame();
    m_running = false;
    m_failure = std::move(failure);
    if (cancelledPass || cancelled())
        return Outcome::Cancelled;
    return m_failure ? Outcome::Failed : Outcome::Finished;
}

BackgroundRun::Outcome BackgroundRun::runOnWorker(const Work& work)
{
    if (cancelled())
        return Outcome::Cancelled;
    m_running = true;
    QEventLoop loop;
    QTimer frames;
    frames.setInterval(RunProgress::kFrameMs);
    QObject::connect(&frames, &QTimer::timeout, &loop, [this] { showFrame(); });

    std::atomic<bool> done { false };
    bool cancelledPass = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        runPass(work, m_progress, cancelledPass, failure);
        done.store(true);
        // Queued to the loop's own thread; dropped if the loop is already gone.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    frames.start();
    loop.exec();
    // The loop also ends when the application quits; the pass must not outlive the window.
    if (!done.load())
        m_progress.cancel();
    worker.join();
    frames.stop();
    return outcome(cancelledPass, failure);
}

BackgroundRun::Outcome BackgroundRun::runHere(const Work& work)
{
    if (cancelled())
        return Outcome::Cancelled;
    m_running = true;
    QTimer frames;
    frames.setInterval(RunProgress::kFrameMs);
    QObject::connect(&frames, &QTimer::timeout, [this] { showFrame(); });
    frames.start();
    m_progress.setTurnsMessageLoop(true);
    bool cancelledPass = false;
    std::exception_ptr failure;
    runPass(work, m_progress, cancelledPass, failure);
    m_progress.setTurnsMessageLoop(false);
    return outcome(cancelledPass, failure);
}

} // namespace plovera::gui
