#pragma once

#include <cstdint>
#include <string_view>

namespace plovera {

// How a long pass reports itself. The pass reports every caption and bar position and calls
// pump() between items; an implementation decides how often the screen really changes, and
// may run on another thread than the pass.
class Progress {
public:
    virtual ~Progress() = default;

    virtual void setCaption(std::string_view caption) = 0;
    // Sets the bar's minimum to 0, its maximum to max and its value to 0.
    virtual void setRange(std::int64_t max) = 0;
    // Moves the bar.
    virtual void setValue(std::int64_t value) = 0;
    // Called between items; the place where a pass can be stopped. Throws RunCancelled (or
    // another exception) to abandon the pass.
    virtual void pump() = 0;
};

// Thrown by a Progress whose run was cancelled (the window is closing). Passes let it through
// and leave what they were given as it was.
struct RunCancelled { };

// For callers that want no progress at all (tests, benchmarks, pipes).
class NoProgress final : public Progress {
public:
    void setCaption(std::string_view) override { }
    void setRange(std::int64_t) override { }
    void setValue(std::int64_t) override { }
    void pump() override { }
};

} // namespace plovera
