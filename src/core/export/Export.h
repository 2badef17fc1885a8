#pragma once

// The one-file exports for today's ad platforms, beside the three classic lists.
//
// Every export is made by the same walk over keyword lines, campaigns and ad groups as the
// classic lists (core/generate/ListWalk.h), so it always holds exactly the campaigns, ad
// groups, keywords, numbering, packing and match types of the classic lists of the same input,
// and each ad group's bid. Each format's facts and rows are defined once, in a file of its own
// (FormatDescriptor.h lists them); the functions below answer from there.
//
// How a front end uses it:
//
//   1. Offer the formats: kExportFormats in dialog order, exportFilterName() and
//      exportSuffix() for a file dialog, parseExportFormat() / exportFormatName() for
//      --format. Classic stays the default and is not written through this header: it is the
//      three lists of ListBuilders.h.
//   2. If exportNeedsDailyBudget(), ask for the daily budget (dailyBudgetAmount() tells
//      whether a typed text will do) and put the text in ExportOptions::dailyBudgetText.
//      Nothing is assumed when it is missing: the export refuses.
//   3. Call checkExport(). It reads the whole run without writing a byte and returns the first
//      problem, or nothing:
//        - DailyBudgetMissing / DailyBudgetInvalid: ask again (command line: exit 2 with the
//          message and text::kCliDailyBudgetHint).
//        - BidInvalid: the maximum CPC of step 1 is no amount the file can hold; show the
//          message (command line: exit 2 with it and text::kCliMaxCpcHint).
//        - AdsCannotMakeResponsiveSearchAd: the window asks text::kExportWithoutAdsQuestion
//          and, on yes, checks again with withoutAds set; the command line exits 2 with the
//          message and text::kCliWithoutAdsHint.
//        - BeyondPlatformLimit: show the message; it names the first offending entry and the
//          limit (for written responsive ads: the ad, the field and the rule, or the ad group
//          whose name a {group} text cannot take; negatives per ad group and per campaign
//          included). Nothing can be exported as it stands.
//        - NegativesNotTaken: show the message; the negatives must change first.
//        - BroadNegativesNotTaken: the window asks whether to write them as phrase negatives
//          (best before the budget: refusedNegatives() tells without a check) and, on yes,
//          checks again with broadNegativesAsPhrase set; the command line exits 2 with the
//          message and text::kCliBroadNegativesHint.
//   4. Call streamExport() with a sink over the file (or standard output). It writes the whole
//      run as one file a buffer at a time, never holding it whole, and reports progress like
//      the classic lists. It runs the same checks as it goes and throws ExportRefused on the
//      first problem, so an unchecked run can never write a file that breaks a limit silently;
//      after a successful checkExport() it never does.
//
// Both calls may run on a worker thread; the input must not change between them.

#include "core/Progress.h"
#include "core/ads/ResponsiveAd.h"
#include "core/campaign/Ads.h"
#include "core/campaign/ExportKinds.h"
#include "core/generate/ListBuilders.h"
#include "core/negatives/Negatives.h"
#include "core/text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

// "classic", "google-ads-editor", "microsoft-advertising", "marked-keywords".
std::string_view exportFormatName(ExportFormat format);
// The format of one of those names (exactly as written); nothing for any other text.
std::optional<ExportFormat> parseExportFormat(std::string_view name);
// The file dialog entry ("Text Document (*.txt)" for classic) and the default file suffix
// without its dot ("txt", "csv").
std::string_view exportFilterName(ExportFormat format);
std::string_view exportSuffix(ExportFormat format);
// Whether the platform needs a daily budget for a new campaign (both platform files do).
bool exportNeedsDailyBudget(ExportFormat format);
// Whether the file holds ads, so that ExportOptions::withoutAds and the ads check apply.
bool exportHoldsAds(ExportFormat format);

struct ExportOptions {
    // The daily budget of each new campaign as the person typed it ("25", "12.50", "12,50").
    std::optional<std::string> dailyBudgetText;
    // Leave the responsive search ads out: campaigns, ad groups and keywords only.
    bool withoutAds = false;
    // The responsive search ads as the person wrote them (the window's editor, --rsa): up to
    // three, written into every ad group exactly as they stand (no text cut; one past its limit
    // is refused), pins and all, with {group} filled per ad group. Nothing or none: the ads list
    // makes them (core/ads/ClassicAds.h: the two description lines joined as a sentence pair, an
    // ad per destination URL whose ads stand alone).
    std::optional<std::vector<ads::ResponsiveAd>> responsiveAds;
    // The campaigns' time zone in the Microsoft Advertising file, which a new campaign must
    // have; one of the platform's time zone names.
    std::string microsoftTimeZone = std::string(text::kMsDefaultTimeZone);
    // The campaign negatives (core/negatives/Negatives.h), written in every campaign of the run.
    // Conflicts with the run's keywords are the front end's question, before the export.
    std::vector<NegativeKeyword> negatives;
    // Write the broad negatives the format refuses (refusedNegatives()) as phrase negatives: the
    // person's answer, never assumed; without it they are refused.
    bool broadNegativesAsPhrase = false;
    // Each ad group also gets, as exact negatives, the searches other ad groups of its campaign
    // hold as keywords (core/negatives/CrossNegatives.h).
    bool crossNegatives = false;
    // The EU political advertising declaration of every campaign: the Google Ads Editor file
    // writes it; Microsoft Advertising takes no political campaigns, so Yes is refused there and
    // No written in its Is Political column.
    EuPoliticalAds euPoliticalAds = EuPoliticalAds::Unknown;
};

// The daily budget a text gives, as the files write it ("12.5" for "12,50"): an amount by the
// rules of platformAmount() (core/campaign/Numeric.h). Nothing for any other text. The files'
// bids follow the same rules.
std::optional<std::string> dailyBudgetAmount(std::string_view text);

enum class ExportProblemKind {
    DailyBudgetMissing,
    DailyBudgetInvalid,
    // The maximum CPC, which the files write as each ad group's bid, breaks the amount rules.
    BidInvalid,
    AdsCannotMakeResponsiveSearchAd,
    BeyondPlatformLimit,
    // Negatives the format cannot take as they stand: ad group negatives in a file without ad
    // groups, or a text no field can hold. The message names the line and says what is wrong.
    NegativesNotTaken,
    // A broad negative for a platform that takes phrase and exact ones only
    // (refusedNegatives()): the message names the first; ExportOptions::broadNegativesAsPhrase
    // answers it.
    BroadNegativesNotTaken,
};

struct ExportProblem {
    ExportProblemKind kind;
    // One sentence for the person, naming what is missing or the first offending entry and
    // the limit it breaks.
    std::string message;
};

// Thrown by streamExport() when the run breaks a rule checkExport() would have reported.
class ExportRefused : public std::runtime_error {
public:
    explicit ExportRefused(ExportProblem problem);
    const ExportProblem& problem() const { return m_problem; }

private:
    ExportProblem m_problem;
};

// The first problem that keeps the run from being exported in this format, or nothing.
// Reads every keyword line once (Progress: text::kExportingCaption, the range and values of a
// list pass over the keyword lines); a pump() that throws abandons the check. Nothing to check
// for Classic. Throws std::invalid_argument for the misuse the list builders refuse.
std::optional<ExportProblem> checkExport(
    ExportFormat format, const ListInput& input, const ExportOptions& options, Progress& progress);

// When the file's ads are made from the ads list and some of its destination URLs lead to no ad
// (their ads are too few to stand alone, or the ad group already has three), the sentence that
// names them for the person (text::kExportUnusedUrls); nothing otherwise. Front ends show it
// as a note: the export goes on.
std::optional<std::string> unusedUrlsNote(
    ExportFormat format, const std::vector<Ad>& ads, const ExportOptions& options);

// What a written file holds besides the run as given.
struct ExportSummary {
    // Keyword entries left out because another keyword of their ad group and match type
    // differed from them only in capitals (the platforms take both as one keyword and flag the
    // second as a duplicate): the first spelling is written. Front ends tell the person
    // (caseMergedMessage() in core/Messages.h) when it is above 0.
    std::int64_t caseMerged = 0;
};

// Writes the whole run in the format to sink, in pieces of bufferSize bytes (see ListSink).
// Progress as checkExport(). Throws ExportRefused on a problem (pieces already handed over stay
// written), std::invalid_argument for Classic and for the list builders' misuse, and whatever a
// pump() or the sink throws.
ExportSummary streamExport(ExportFormat format, const ListInput& input,
    const ExportOptions& options, Progress& progress, ListSink& sink,
    std::size_t bufferSize = kListStreamBuffer);

} // namespace plovera
