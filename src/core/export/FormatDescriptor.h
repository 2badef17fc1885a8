#pragma once

// What the core knows about one export format, in one place per format: a FormatDescriptor.
// Internal to core/export; front ends use Export.h, which answers from these.
//
//   FormatDescriptors.cpp   the table of descriptors in the order of ExportFormat (Classic's
//                           words included), and the look-up.
//   GoogleAdsEditor.cpp     one descriptor and its row writer per platform format, each in a
//   MicrosoftAdvertising.cpp  file of its own.
//   MarkedKeywords.cpp
//   ExportPass.h            the pass every row writer is driven by (the one walk over
//                           campaigns, ad groups and keyword entries), the limit checks, and
//                           the RowWriter concept a writer must satisfy.
//   CsvRows.h               the CSV rows the two platform files are made of.
//
// A new format: a file with its row writer and describeFormat<Writer>(...), and an entry in
// the table. A new row kind: a member in the RowWriter concept and the pass; every writer that
// lacks it then fails to compile.

#include "core/Progress.h"
#include "core/ads/AdPlaceholders.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "core/negatives/CrossNegatives.h"
#include "core/negatives/Negatives.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

namespace listwalk {
class ChunkWriter;
}

// The published limits a file is checked against; 0 where nothing is published or nothing
// applies.
struct PlatformLimits {
    // Who the limits are of, as the refusals name them.
    std::string_view platform;
    std::size_t keywordCharacters;
    std::size_t keywordWords;
    std::size_t campaignNameCharacters;
    std::size_t adGroupNameCharacters;
    std::int64_t keywordsPerAccount;
    std::int64_t keywordsPerAdGroup;
    std::int64_t campaignsPerAccount;
    std::int64_t adGroupsPerCampaign;
    std::int64_t rowsPerFile;
    std::uint64_t bytesPerFile;
    std::size_t finalUrlCharacters;
    // The final URL's domain with path 1 and path 2 (ads::displayUrlCharacters()).
    std::size_t displayUrlCharacters;
    // A cell text the importer reads as a command rather than text; refused wherever the
    // person's text would stand alone in a cell. Empty where none is published.
    std::string_view commandCell;
    // Whether campaigns declared to contain political advertising can be written at all.
    bool takesPoliticalCampaigns;
};

enum class MatchKind { Broad, Exact, Phrase };

// The checked match type boxes' captions, which are also both platforms' words for them.
// Throws std::invalid_argument for any other caption.
std::vector<MatchKind> matchKindsOf(const std::vector<std::string>& captions);
std::string_view platformWord(MatchKind kind);

// Everything a row writer needs besides the walk, worked out once before it.
struct PreparedExport {
    std::string dailyBudget;
    std::string bid;
    // The ads every ad group gets (up to three), {group} filled per ad group as it is written
    // (exportpass::AdGroupAdsOut); nothing when the file holds no ads or they are left out.
    std::optional<ads::AdGroupAds> ads;
    std::vector<MatchKind> matchKinds;
    std::string timeZone;
    EuPoliticalAds euPoliticalAds = EuPoliticalAds::Unknown;
    // What AdGroupAdsOut checks each ad group's ads against as it fills them.
    std::string_view platform;
    std::size_t displayUrlCharacters = 0;
    // The campaign negatives, their texts made fields, each campaign's rows written from them.
    std::vector<NegativeKeyword> negatives;
    // The cross-group negatives: lines[c][g] the keyword numbers (from 0) whose text ad group g
    // of campaign c (both from 0) gets as an exact negative; empty when not asked for.
    CrossNegatives cross;
    // The keywords by number (the n-th line that is not blank is n - 1), which cross holds.
    std::shared_ptr<const KeywordLines> keywordsByNumber;
};

// How a format takes negatives.
struct NegativeFacts {
    // The platform's limits on negatives; null where the file sets none of its own.
    const NegativeLimits* limits;
    // Whether the file has ad groups to hold ad group negatives.
    bool holdsAdGroups;
};

// One format. Every fact a front end or the export asks about a format is a member here.
struct FormatDescriptor {
    ExportFormat format;
    // The --format name, the file dialog entry and the default suffix without its dot.
    std::string_view name;
    std::string_view filter;
    std::string_view suffix;
    // Whether the platform needs a daily budget for a new campaign.
    bool needsDailyBudget;
    // Whether the file holds ads, so that ExportOptions::withoutAds and the ads check apply.
    bool holdsAds;
    // What the file is checked against; null for Classic, which is not a one-file export.
    const PlatformLimits* limits;
    // The pass of the format's row writer: measure() checks the whole run without writing,
    // write() hands the file to the writer. Both throw ExportRefused on the first problem, and
    // return how many keyword entries differed from another of their ad group and match type
    // only in capitals and were left out. Null for Classic.
    std::int64_t (*measure)(
        const ListInput& input, const PreparedExport& prepared, Progress& report);
    std::int64_t (*write)(const ListInput& input, const PreparedExport& prepared, Progress& report,
        listwalk::ChunkWriter& out);
    NegativeFacts negatives;
};

// The descriptor of a format, from the table in the order of ExportFormat.
const FormatDescriptor& formatDescriptor(ExportFormat format);

// The platform formats' descriptors, each defined in its own file.
extern const FormatDescriptor kGoogleAdsEditorFormat;
extern const FormatDescriptor kMicrosoftAdvertisingFormat;
extern const FormatDescriptor kMarkedKeywordsFormat;

} // namespace plovera
