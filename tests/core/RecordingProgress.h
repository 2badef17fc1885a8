#pragma once

#include "core/Progress.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::testing {

// Every call a pass makes, in order: "caption <text>", "range <n>", "value <n>", "pump", so
// two passes can be compared call by call. With throwAtPump set to n, the n-th pump() from then
// on throws, as a window closed during the pass does.
class RecordingProgress final : public Progress {
public:
    std::vector<std::string> calls;
    int throwAtPump = 0;

    void setCaption(std::string_view caption) override
    {
        calls.push_back("caption " + std::string(caption));
    }
    void setRange(std::int64_t max) override { calls.push_back("range " + std::to_string(max)); }
    void setValue(std::int64_t value) override
    {
        calls.push_back("value " + std::to_string(value));
    }
    void pump() override
    {
        calls.push_back("pump");
        if (throwAtPump > 0 && --throwAtPump == 0)
            throw std::runtime_error("closed");
    }
};

} // namespace plovera::testing
