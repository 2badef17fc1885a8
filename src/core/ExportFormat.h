#pragma once

// The files an export can make, named this low in the core so that the rules of what each
// platform's file takes (negatives' match types among them) can be decided beside those rules,
// below the export formats that write the files (core/export/Export.h).

namespace plovera {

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

} // namespace plovera
