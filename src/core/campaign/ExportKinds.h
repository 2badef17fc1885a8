#pragma once

// What a campaign's export chooses among: the classic lists, the one-file formats of the ad
// platforms and the declarations a file carries. The model keeps the choice
// (CampaignModel::exportChoices); what each format writes is core/export/'s business.

#include <array>
#include <cstdint>

namespace plovera {

// The three classic lists, in the order a run builds them (kAllLists, core/generate/).
enum class ListKind { AdGroups, Keywords, AdTexts };

enum class ExportFormat {
    // The three tab-separated lists (ListBuilders.h); no one-file export.
    Classic,
    // One CSV file for the editor's import: UTF-8 with a byte order mark, comma-separated,
    // CR LF rows, a header row; a row per campaign (paused, its daily budget, manual CPC), per
    // ad group (its max CPC), per responsive search ad and per keyword entry (its match type in
    // "Criterion Type").
    GoogleAdsEditor,
    // One bulk file in format version 6.0: UTF-8 with a byte order mark (the bulk service
    // requires it), comma-separated, CR LF rows; the header, the Format Version record, then
    // Campaign (paused, daily budget), Ad Group (Cpc Bid), Responsive Search Ad and Keyword
    // records, each parent before its children, tied together by campaign and ad group name.
    MicrosoftAdvertising,
    // A line per keyword entry as the platforms' keyword boxes take it: keyword (broad),
    // [keyword] (exact), "keyword" (phrase); UTF-8 without a byte order mark, CR LF after every
    // line.
    MarkedKeywords,
};

// In the order a file dialog lists them, the classic one first.
inline constexpr std::array<ExportFormat, 4> kExportFormats { ExportFormat::Classic,
    ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising,
    ExportFormat::MarkedKeywords };

// Whether the campaigns hold EU political advertising: the person's declaration, never assumed.
// Unknown leaves the Google file's column empty, so the editor asks for it.
enum class EuPoliticalAds : std::uint8_t { Unknown, Yes, No };

} // namespace plovera
