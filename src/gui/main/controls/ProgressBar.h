#pragma once

#include "core/Progress.h"

#include <QElapsedTimer>
#include <QProgressBar>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace plovera::gui {

// The progress bar of the long passes. Min, Max and Value are 64-bit like the counts they
// show; a range of 0 to 0 is an empty bar (never Qt's busy animation).
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void setMin(std::int64_t min);
    void setMax(std::int64_t max);
    void setCurrent(std::int64_t value);

    std::int64_t min() const { return m_min; }
    std::int64_t max() const { return m_max; }
    std::int64_t current() const { return m_value; }

private:
    void apply();

    std::int64_t m_min = 0;
    std::int64_t m_max = 100;
    std::int64_t m_value = 0;
};

// What a run reports, held for the window to show at its own pace. The run's passes report a
// bar step per item, far more often than a screen can change, so reporting only stores; the
// window reads the latest state once a frame. Every member may be called from any thread.
class RunProgress final : public Progress {
public:
    struct Reading {
        // The caption, when it was set since the version the reader knows.
        std::string caption;
        bool captionChanged = false;
        // Changes whenever the caption is set.
        std::uint64_t captionVersion = 0;
        std::int64_t max = 0;
        std::int64_t value = 0;
    };

    void setCaption(std::string_view caption) override;
    void setRange(std::int64_t max) override;
    void setValue(std::int64_t value) override;
    // Throws RunCancelled once cancel() has been called; otherwise, on the window's own
    // thread, lets the window catch up about once a frame.
    void pump() override;

    // The run stops at its next pump().
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // Whether pump() turns the message loop: only for passes on the window's thread (filling
    // the boxes); a worker's passes must never.
    void setTurnsMessageLoop(bool turns) { m_turnsMessageLoop = turns; }

    Reading read(std::uint64_t knownCaptionVersion) const;

    // How often the window shows the progress.
    static constexpr int kFrameMs = 16;

private:
    mutable std::mutex m_captionMutex;
    std::string m_caption;
    std::atomic<std::uint64_t> m_captionVersion { 0 };
    std::atomic<std::int64_t> m_max { 0 };
    std::atomic<std::int64_t> m_value { 0 };
    std::atomic<bool> m_cancelled { false };

    // Only used on the window's thread.
    bool m_turnsMessageLoop = false;
    QElapsedTimer m_sinceTurn;
};

} // namespace plovera::gui
