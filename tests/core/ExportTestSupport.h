#pragma once

// What the export tests share: the worked example campaign, a sink that keeps the pieces, and
// readers that take the files apart the way the platforms' importers do.

#include "RunCounts.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/KeywordLines.h"
#include "core/plan/CampaignPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exporttest {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

class StringSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override
    {
        text.append(bytes);
        ++pieces;
    }
    std::string text;
    int pieces = 0;
};

// Reads RFC 4180 CSV: rows end in CR LF, a quoted field may hold commas, doubled quotes and
// line breaks. Fails the test on text after the last CR LF or a field that is badly quoted.
inline Rows parseCsv(std::string_view csv)
{
    Rows rows;
    Row row;
    std::string field;
    std::size_t i = 0;
    while (i < csv.size()) {
        if (csv[i] == '"') {
            ++i;
            for (;;) {
                if (i >= csv.size()) {
                    ADD_FAILURE() << "unterminated quoted field";
                    return rows;
                }
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(csv[i++]);
            }
        } else {
            while (i < csv.size() && csv[i] != ',' && csv[i] != '\r' && csv[i] != '\n'
                && csv[i] != '"')
                field.push_back(csv[i++]);
            if (i < csv.size() && csv[i] == '"') {
                ADD_FAILURE() << "quote inside an unquoted field";
                return rows;
            }
        }
        if (i < csv.size() && csv[i] == ',') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (csv.substr(i, 2) == "\r\n") {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            i += 2;
        } else {
            ADD_FAILURE() << "row does not end in CR LF at byte " << i;
            return rows;
        }
    }
    return rows;
}

// The lines of a classic list or a marked keyword file, split on CR LF and TAB.
inline Rows parseTabbed(std::string_view list)
{
    Rows rows;
    while (!list.empty()) {
        const std::size_t end = list.find("\r\n");
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "list does not end in CR LF";
            break;
        }
        std::string_view line = list.substr(0, end);
        Row row;
        for (;;) {
            const std::size_t tab = line.find('\t');
            row.emplace_back(line.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        rows.push_back(std::move(row));
        list.remove_prefix(end + 2);
    }
    return rows;
}

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The campaign of the classic worked examples (three keywords, Broad and Exact, two entries
// per ad group), with three ads that make a responsive search ad and a daily budget.
struct Campaign {
    plovera::WizardState state;
    std::string keywordText = "red shoes\r\nblue shoes\r\ngreen shoes";
    std::vector<std::string> matchTypes = { "Broad", "Exact" };
    std::vector<plovera::Ad> ads = {
        plovera::Ad { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
            "www.example.com/shoes/red", "www.example.com/red-shoes" } },
        plovera::Ad { { "Shoe Outlet", "All colours, all sizes", "Order by noon", "D2", "U2" } },
        plovera::Ad {
            { "Shoes For Less", "Best prices on red shoes", "Free delivery today", "D3", "U3" } },
    };
    plovera::ExportOptions options;
    // The ad groups a grouping gave; the settings' naming when null.
    const plovera::CampaignPlan* plan = nullptr;

    explicit Campaign(bool fromCampaign)
    {
        plovera::setStartupLimits(state);
        state.campaignName = "My Campaign";
        state.adGroupFromCampaign = fromCampaign;
        state.keywordsPerAdGroup = fromCampaign ? 2 : 3;
        state.maxCpc = 0.01;
        countKeywords();
        options.dailyBudgetText = "25";
    }

    // The counts a run holds for keywordText and matchTypes with the settings in state; called
    // again after a test changes any of them.
    void countKeywords() { plovera::test::countAsARun(state, keywordText, matchTypes); }

    std::optional<plovera::ExportProblem> check(plovera::ExportFormat format) const
    {
        const plovera::StringKeywordLines lines(keywordText);
        plovera::NoProgress progress;
        return plovera::checkExport(
            format, { state, lines, matchTypes, ads, ".", plan }, options, progress);
    }

    // The file, after checking that checkExport() finds nothing.
    std::string file(plovera::ExportFormat format, std::size_t bufferSize = 1 << 16) const
    {
        const std::optional<plovera::ExportProblem> problem = check(format);
        EXPECT_FALSE(problem) << problem->message;
        const plovera::StringKeywordLines lines(keywordText);
        plovera::NoProgress progress;
        StringSink sink;
        plovera::streamExport(format, { state, lines, matchTypes, ads, ".", plan }, options,
            progress, sink, bufferSize);
        return sink.text;
    }

    plovera::ListInput input(const plovera::KeywordLines& lines) const
    {
        return { state, lines, matchTypes, ads, ".", plan };
    }
};

} // namespace exporttest
