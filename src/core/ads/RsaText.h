#pragma once

// The text form of responsive search ads, as the command line's --rsa FILE reads them:
//
//   # Trail shoes, two ads
//   final-url<TAB>https://example.com/trail
//   headline<TAB>{Group} For Every Trail<TAB>1
//   headline<TAB>Free Returns
//   headline<TAB>Order By 2pm
//   description<TAB>Grip on wet rock, light on dry ground.
//   description<TAB>Top brands. Ships today.<TAB>2
//   path1<TAB>{group}
//   final-url<TAB>https://example.com/road
//   ...
//
// A line is KIND<TAB>TEXT or KIND<TAB>TEXT<TAB>PIN: KIND one of headline, description, path1,
// path2, final-url; PIN 1-3 for a headline, 1-2 for a description, none for the others.
// Empty lines and lines starting with '#' are passed over; lines end in LF, CR LF or CR; TEXT
// loses the spaces around it. A second final-url line starts the next ad, so each ad is best
// begun with its final URL. Bytes are taken as UTF-8 (the front end decodes a UTF-16 file
// first).

#include "core/ads/ResponsiveAd.h"
#include "core/campaign/CampaignModel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::ads {

struct RsaTextError {
    // The line (from 1) the error is on; 0 for the file as a whole (it holds no ad).
    std::size_t line = 0;
    std::string message;
};

// Where each text of one ad was read, for naming the line of a refusal.
struct RsaAdLines {
    std::vector<std::size_t> headlines;
    std::vector<std::size_t> descriptions;
    std::size_t path1 = 0;
    std::size_t path2 = 0;
    std::size_t finalUrl = 0;
    // The ad's first line.
    std::size_t first = 0;
};

struct RsaText {
    std::vector<ResponsiveAd> ads;
    std::vector<RsaAdLines> lines;

    // The line a refusal of checkAds() is about: the text's own line, or for a missing text
    // (too few headlines, no final URL) the ad's first line.
    std::size_t lineOf(const AdPlace& place) const;
};

struct RsaParseResult {
    RsaText text;
    // The first line that is not in the form; the ads read so far are then incomplete.
    std::optional<RsaTextError> error;
};

RsaParseResult parseRsaText(std::string_view bytes);

// Reads and checks: the first error of the form, or else the first refusal of checkAds() with
// its line. Nothing when the ads can be exported.
std::optional<RsaTextError> readRsaText(
    std::string_view bytes, AdGroupNaming naming, std::vector<ResponsiveAd>& ads);

// "ads.rsa, line 4: ..." (or "ads.rsa: ..." for line 0).
std::string rsaTextErrorMessage(std::string_view fileName, const RsaTextError& error);

// The ads in the text form, one line per text, each ad begun with its final URL. Reading it
// back gives the same ads when every ad but the first has a final URL and no text holds a
// line break or a TAB or starts or ends with a space (as with every ad parseRsaText() gives).
std::string formatRsaText(const std::vector<ResponsiveAd>& ads);

// The ads as the model's lines of responsive ads (each ad begun with its final URL):
// responsiveAdText of them reads back into the same ads.
std::vector<ResponsiveAdLine> responsiveAdLinesOf(const std::vector<ResponsiveAd>& ads);

} // namespace plovera::ads
