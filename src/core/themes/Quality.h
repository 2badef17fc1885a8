#pragma once

// How well a grouping matches labels given by hand: BCubed precision and recall, the measure the
// automatic themes were tuned by (bench/ThemeQuality.cpp).
//
// For each keyword, precision is the share of its ad group that bears its label, and recall the
// share of the keywords bearing its label that are in its ad group; both are averaged over the
// keywords. Each ad group counts as one cluster, the leftovers' ad group too.

#include "core/themes/Themes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plovera::themes {

struct BCubed {
    double precision = 0;
    double recall = 0;
    double f1() const
    {
        return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
    }
};

// labels[k] is keyword k's label; every keyword is in exactly one of the groups.
inline BCubed bcubed(
    const std::vector<ThemedAdGroup>& groups, const std::vector<std::string>& labels)
{
    if (labels.empty())
        return {};
    std::map<std::string, std::int64_t> labelSizes;
    for (const std::string& label : labels)
        ++labelSizes[label];
    double precision = 0;
    double recall = 0;
    for (const ThemedAdGroup& group : groups) {
        std::map<std::string, std::int64_t> inGroup;
        for (const std::int64_t k : group.keywords)
            ++inGroup[labels[static_cast<std::size_t>(k)]];
        for (const auto& [label, count] : inGroup) {
            // Each of the `count` keywords sees the same shares.
            const auto n = static_cast<double>(count);
            precision += n * n / static_cast<double>(group.keywords.size());
            recall += n * n / static_cast<double>(labelSizes[label]);
        }
    }
    const auto total = static_cast<double>(labels.size());
    return { precision / total, recall / total };
}

} // namespace plovera::themes
