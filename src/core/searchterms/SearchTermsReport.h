#pragma once

// Reading the search terms reports of the two platforms (SearchTerms.h states the contract).

#include "core/searchterms/SearchTerms.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plovera::searchterms {

// Which report a file was read as, told by its column names.
enum class ReportShape : std::uint8_t {
    GoogleAds,
    MicrosoftWeb,
    MicrosoftApi,
};

struct SearchTermRow {
    // The term as the report wrote it.
    std::string term;
    // Indexes into SearchTerms::campaigns and SearchTerms::adGroups.
    std::uint32_t campaign = 0;
    std::uint32_t adGroup = 0;
    std::int64_t impressions = 0;
    std::int64_t clicks = 0;
    Micros cost = 0;
    Micros conversions = 0;
    Micros conversionValue = 0;
};

struct AdGroupName {
    std::uint32_t campaign = 0;
    std::string name;
};

// The rows of every report read so far, with the campaigns and ad groups they name, each name
// once (a report without those columns gives the empty name).
struct SearchTerms {
    std::vector<std::string> campaigns;
    std::vector<AdGroupName> adGroups;
    std::vector<SearchTermRow> rows;

    // The index of the campaign, or of the ad group of that campaign, adding it when new.
    std::uint32_t campaignIndex(std::string_view name);
    std::uint32_t adGroupIndex(std::uint32_t campaign, std::string_view name);

private:
    std::unordered_map<std::string, std::uint32_t> m_campaignLookup;
    // Keyed by the campaign's index, a NUL, and the ad group's name.
    std::unordered_map<std::string, std::uint32_t> m_adGroupLookup;
};

struct ReportError {
    // The line of the decoded text, from 1; 0 when the message is about the whole file.
    std::int64_t line = 0;
    std::string message;
};

// Reads one report (its bytes as the file holds them: UTF-8, with or without a byte order
// mark, or UTF-16 with one) and adds its rows to into. On an error nothing is added.
std::optional<ReportError> readSearchTermsReport(
    std::string_view bytes, SearchTerms& into, ReportShape* shape = nullptr);

// A report's number: digits with "," between groups of thousands and "." before at most
// `decimals` decimals, optionally in quotes already removed; "--" and "" are 0. As millionths
// when decimals is 6, else as a whole number (decimals 0). Nothing when it is not such a number.
std::optional<std::int64_t> parseReportNumber(std::string_view field, int decimals);

} // namespace plovera::searchterms
