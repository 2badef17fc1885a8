#include "gui/main/controls/ProgressBar.h"

#include "gui/main/controls/Label.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <climits>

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

GuiProgress::GuiProgress(QLabel* caption, ProgressBar* bar, std::function<void()> afterTurn)
    : m_caption(caption)
    , m_bar(bar)
    , m_afterTurn(std::move(afterTurn))
{
    m_sinceTurn.start();
}

void GuiProgress::setCaption(std::string_view caption)
{
    const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    if (auto* label = qobject_cast<Label*>(m_caption))
        label->setCaption(text);
    else
        m_caption->setText(text);
    m_turnDue = true;
}

void GuiProgress::setRange(std::int64_t max)
{
    m_bar->setMin(0);
    m_bar->setMax(max);
    m_bar->setCurrent(0);
    m_pendingValue = 0;
    m_turnDue = true;
}

void GuiProgress::setValue(std::int64_t value)
{
    m_pendingValue = value;
}

void GuiProgress::pump()
{
    if (!m_turnDue) {
        if (++m_calls % kCallsPerClockRead != 0)
            return;
        if (m_sinceTurn.elapsed() < kFrameMs)
            return;
    }
    flush();
}

void GuiProgress::flush()
{
    m_turnDue = false;
    m_bar->setCurrent(m_pendingValue);
    QCoreApplication::processEvents();
    m_sinceTurn.restart();
    if (m_afterTurn)
        m_afterTurn();
}

} // namespace plovera::gui
