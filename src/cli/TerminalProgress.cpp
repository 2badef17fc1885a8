#include "cli/TerminalProgress.h"

#include "cli/WriteAll.h"

#include <unistd.h>

namespace plovera::cli {

namespace {

constexpr int kCallsPerClockRead = 8192;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

} // namespace

TerminalProgress::TerminalProgress(int fd)
    : m_fd(fd)
{
}

TerminalProgress::~TerminalProgress()
{
    clear();
}

void TerminalProgress::setCaption(std::string_view caption)
{
    // A new pass starts from the left, whatever the bar showed for the last one.
    m_caption = caption;
    m_value = 0;
    draw();
}

void TerminalProgress::setRange(std::int64_t max)
{
    m_max = max;
    m_value = 0;
}

void TerminalProgress::setValue(std::int64_t value)
{
    m_value = value;
    tick();
}

void TerminalProgress::pump()
{
    tick();
}

void TerminalProgress::tick()
{
    if (--m_untilClock > 0)
        return;
    m_untilClock = kCallsPerClockRead;
    if (std::chrono::steady_clock::now() - m_lastDraw >= kRedrawInterval)
        draw();
}

void TerminalProgress::draw()
{
    m_lastDraw = std::chrono::steady_clock::now();
    const std::int64_t percent = m_max > 0 ? m_value * 100 / m_max : 0;
    const std::int64_t filled = m_max > 0 ? m_value * kBarWidth / m_max : 0;
    std::string line = "\r";
    line += m_caption;
    line += " [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] ";
    line += std::to_string(percent);
    line += "%\x1b[K";
    // A bar that cannot be shown is not worth failing the run for.
    (void)writeAll(m_fd, line);
    m_shown = true;
}

void TerminalProgress::clear()
{
    if (!m_shown)
        return;
    (void)writeAll(m_fd, "\r\x1b[K");
    m_shown = false;
}

} // namespace plovera::cli
