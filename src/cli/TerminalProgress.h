#pragma once

#include "core/Progress.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace plovera::cli {

// A one-line progress bar on a terminal: the pass's caption, a bar and the percentage. The
// passes ask for a step several times per keyword; the clock is read only every few thousand
// of those and the line redrawn at most every 100 ms, so the bar costs nothing measurable.
class TerminalProgress final : public Progress {
public:
    explicit TerminalProgress(int fd);
    ~TerminalProgress() override;

    void setCaption(std::string_view caption) override;
    void setRange(std::int64_t max) override;
    void setValue(std::int64_t value) override;
    void pump() override;

    // Wipes the bar's line, so what follows starts on a clean line.
    void clear();

private:
    void tick();
    void draw();

    int m_fd;
    std::string m_caption;
    std::int64_t m_max = 0;
    std::int64_t m_value = 0;
    int m_untilClock = 0;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_lastDraw {};
};

} // namespace plovera::cli
