#pragma once

#include <cstdint>
#include <string_view>

namespace plovera {

// How a long pass reports itself. The pass asks for every caption, bar position and
// message-loop turn it wants; an implementation decides how often the screen really changes.
class Progress {
public:
    virtual ~Progress() = default;

    virtual void setCaption(std::string_view caption) = 0;
    // Sets the bar's minimum to 0, its maximum to max and its value to 0.
    virtual void setRange(std::int64_t max) = 0;
    // Moves the bar and asks for it to be repainted before the next item.
    virtual void setValue(std::int64_t value) = 0;
    // One turn of the message loop. May throw to abandon the pass (the window was closed).
    virtual void pump() = 0;
};

// For callers that want no progress at all (tests, benchmarks, pipes).
class NoProgress final : public Progress {
public:
    void setCaption(std::string_view) override { }
    void setRange(std::int64_t) override { }
    void setValue(std::int64_t) override { }
    void pump() override { }
};

} // namespace plovera
