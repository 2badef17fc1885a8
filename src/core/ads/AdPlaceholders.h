#pragma once

// Plovera's own tags, filled per ad group at export.
//
//   {group}          the ad group's name as it stands
//   {Group}          the name with each word capitalised ("trail shoes" -> "Trail Shoes")
//   {group:default}  the default text when the name would take the text past its limit
//   {Group:default}
//
// In headlines and descriptions the name goes in as it is; in the display paths it becomes a
// slug (the letters and digits of the name, its words joined by '-', cut to what is left of
// the 15); in the final URL it is percent-encoded (every byte but A-Z a-z 0-9 - . _ ~, as
// RFC 3986 leaves unreserved). The platforms' own tags ({KeyWord:...}) are never touched.
//
// The ads are read once into templates; filling one ad group measures its name once and adds
// the pieces, so a run checks and fills every ad group in the pass that writes it, at the pace
// of the export. checkAds() (ResponsiveAd.h) is meant to have passed before: the templates do
// not repeat its checks.

#include "core/ads/ResponsiveAd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::ads {

class AdGroupAds {
public:
    explicit AdGroupAds(std::vector<ResponsiveAd> ads);
    ~AdGroupAds();
    AdGroupAds(AdGroupAds&&) noexcept;
    AdGroupAds& operator=(AdGroupAds&&) noexcept;

    // The ads as written.
    const std::vector<ResponsiveAd>& written() const { return m_written; }
    // Whether any text holds {group}: without one every ad group gets written() unchanged.
    bool usesGroupName() const { return m_usesGroupName; }

    // The ads of the ad group named adGroupName, into out (its storage reused). Nothing when
    // they fit; otherwise the refusal, naming the ad group, the text and its width or length
    // (out is then unspecified).
    std::optional<std::string> fill(
        std::string_view adGroupName, std::vector<ResponsiveAd>& out) const;

private:
    struct Templates;
    std::vector<ResponsiveAd> m_written;
    bool m_usesGroupName = false;
    std::vector<Templates> m_templates;
};

// Each word (a run of characters between white space) begins with its title-case letter.
std::string capitaliseWords(std::string_view text);
// The letters, digits and marks of the text, its words joined by '-', case kept.
std::string slug(std::string_view text);
// Every byte but the unreserved ones as %XX.
std::string percentEncode(std::string_view text);

} // namespace plovera::ads
