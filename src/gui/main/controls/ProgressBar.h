#pragma once

#include "core/Progress.h"

#include <QElapsedTimer>
#include <QProgressBar>

#include <cstdint>
#include <functional>

class QLabel;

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

// Drives the caption label and the bar for the core's passes. The passes ask for a repaint
// and a message-loop turn per item; repainting a million times would cost more than the pass,
// so both happen about once a frame (16 ms), and always for the first request of a pass.
class GuiProgress final : public Progress {
public:
    // afterTurn runs after every message-loop turn; it may throw to abandon the pass.
    GuiProgress(QLabel* caption, ProgressBar* bar, std::function<void()> afterTurn = {});

    void setCaption(std::string_view caption) override;
    void setRange(std::int64_t max) override;
    void setValue(std::int64_t value) override;
    void pump() override;

    // Shows what is pending and lets the window catch up, now.
    void flush();

private:
    static constexpr int kFrameMs = 16;
    static constexpr unsigned kCallsPerClockRead = 64;

    QLabel* m_caption;
    ProgressBar* m_bar;
    std::function<void()> m_afterTurn;
    QElapsedTimer m_sinceTurn;
    std::int64_t m_pendingValue = 0;
    unsigned m_calls = 0;
    bool m_turnDue = true;
};

} // namespace plovera::gui
