#include "gui/main/controls/ProgressBar.h"

#include <QCoreApplication>

#include <algorithm>

namespace plovera::gui {

ProgressBar::ProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    apply();
}

void ProgressBar::setMin(std::int64_t min)
{
    m_min = min;
    apply();
}

void ProgressBar::setMax(std::int64_t max)
{
    m_max = max;
    apply();
}

void ProgressBar::setCurrent(std::int64_t value)
{
    m_value = value;
    apply();
}

void ProgressBar::apply()
{
    // QProgressBar works in int and treats 0..0 as "busy". Map our 64-bit range onto a fixed
    // int scale instead; an empty range shows an empty bar.
    constexpr int kScale = 1 << 20;
    const std::int64_t span = m_max - m_min;
    QProgressBar::setRange(0, kScale);
    if (span <= 0) {
        QProgressBar::setValue(0);
        return;
    }
    const std::int64_t clamped = std::clamp(m_value, m_min, m_max) - m_min;
    QProgressBar::setValue(static_cast<int>(static_cast<long double>(clamped) * kScale / span));
}

void RunProgress::setCaption(std::string_view caption)
{
    const std::lock_guard lock(m_captionMutex);
    m_caption.assign(caption);
    m_captionVersion.fetch_add(1, std::memory_order_relaxed);
}

void RunProgress::setRange(std::int64_t max)
{
    m_value.store(0, std::memory_order_relaxed);
    m_max.store(max, std::memory_order_relaxed);
}

void RunProgress::setValue(std::int64_t value)
{
    m_value.store(value, std::memory_order_relaxed);
}

void RunProgress::pump()
{
    if (cancelled())
        throw RunCancelled {};
    if (!m_turnsMessageLoop)
        return;
    // The passes on the window's thread (filling a box) pump a slice of text at a time, so
    // the clock may be read every time.
    if (m_sinceTurn.isValid() && m_sinceTurn.elapsed() < kFrameMs)
        return;
    QCoreApplication::processEvents();
    m_sinceTurn.start();
    if (cancelled())
        throw RunCancelled {};
}

RunProgress::Reading RunProgress::read(std::uint64_t knownCaptionVersion) const
{
    Reading reading;
    reading.max = m_max.load(std::memory_order_relaxed);
    reading.value = m_value.load(std::memory_order_relaxed);
    const std::lock_guard lock(m_captionMutex);
    reading.captionVersion = m_captionVersion.load(std::memory_order_relaxed);
    reading.captionChanged = reading.captionVersion != knownCaptionVersion;
    if (reading.captionChanged)
        reading.caption = m_caption;
    return reading;
}

} // namespace plovera::gui
