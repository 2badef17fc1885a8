#pragma once

// One combination of a responsive search ad as the platforms may show it, for the window's
// live preview: up to three headlines and two descriptions that honour the pins, and the
// display URL.

#include "core/ads/ResponsiveAd.h"
#include "core/keywords/KeywordLines.h"
#include "core/plan/CampaignPlan.h"

#include <string>
#include <vector>

namespace plovera::ads {

struct AdPreview {
    // Position 1, 2, 3: a headline pinned there, or else the first unpinned one not shown yet;
    // fewer when the ad has fewer to give.
    std::vector<std::string> headlines;
    // Position 1, 2, the same way.
    std::vector<std::string> descriptions;
    // The final URL's host (without "www.") and the paths: "example.com/shoes/sale".
    std::string displayUrl;
};

// Tags are shown as their default text ({KeyWord:Shoes} as "Shoes"); Plovera's {group} without
// a default stays as written, since the name differs per ad group.
AdPreview previewAd(const ResponsiveAd& ad);
// The same with the {group} tags of the headlines and descriptions filled for the ad group
// named adGroupName, as the files will hold them.
AdPreview previewAd(const ResponsiveAd& ad, std::string_view adGroupName);

// A headline or description with its {group} tags filled for the ad group named adGroupName:
// {group} gives the name, {Group} the name with its words capitalised, and a tag with a default
// gives its default where the name would take the text past the field's limit. Other fields
// and other tags are left as written.
std::string fillGroupTags(AdField field, std::string_view text, std::string_view adGroupName);

// The width the editor's counter shows for a text: with ad group names, the widest the text
// becomes filled with any of them; without, adTextWidth's count.
std::size_t adTextWidthForNames(
    AdField field, std::string_view text, const std::vector<std::string>& adGroupNames);

// The ad group names a text's {group} tags are measured and shown with: the first ad group's
// (the preview's) and then the widest one's (the counter's), for a plan whose ad groups have
// names (theme naming, and one per keyword with the keyword lines); none for numbered ad groups.
std::vector<std::string> namesToMeasure(const CampaignPlan& plan, const KeywordLines& keywords);

} // namespace plovera::ads
