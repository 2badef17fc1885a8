#pragma once

// The fixed shapes of the campaign settings the model holds: the match types in their order,
// the campaign name's limit, and the wizard's step buttons that the checks are asked for.

#include "core/text.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace plovera {

// The step buttons, in the order of the wizard: Next (step 1), Process (step 2), Close (step 3).
inline constexpr int kButtonNext = 0;
inline constexpr int kButtonProcess = 1;
inline constexpr int kButtonClose = 2;

// The match types, in the order they are offered and written.
inline constexpr std::size_t kMatchTypeCount = 3;
inline constexpr std::array<std::string_view, kMatchTypeCount> kMatchTypeCaptions {
    text::kMatchBroad, text::kMatchExact, text::kMatchPhrase
};

// The longest campaign name, in characters; the name box takes no more, and a name from
// elsewhere is cut to it.
inline constexpr std::size_t kCampaignNameLimit = 256;

} // namespace plovera
