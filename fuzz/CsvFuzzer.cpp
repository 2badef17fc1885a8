// Arbitrary text through the CSV writer and the platform files: every field must read back
// unchanged, no text may break a row, and the width cuts must stay inside their limit.

#include "FuzzCheck.h"

#include "core/Utf8.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/export/CsvText.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace plovera;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180, rows ending in CR LF; aborts on anything else.
Rows parseCsv(std::string_view csv)
{
    Rows rows(1);
    std::string field;
    std::size_t i = 0;
    while (i < csv.size()) {
        if (csv[i] == '"') {
            for (++i;; ++i) {
                FUZZ_CHECK(i < csv.size());
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        field.push_back('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(csv[i]);
            }
        } else {
            while (i < csv.size() && csv[i] != ',' && csv[i] != '\r' && csv[i] != '\n') {
                FUZZ_CHECK(csv[i] != '"');
                field.push_back(csv[i++]);
            }
        }
        rows.back().push_back(std::move(field));
        field.clear();
        if (i < csv.size() && csv[i] == ',') {
            ++i;
            continue;
        }
        FUZZ_CHECK(csv.substr(i, 2) == "\r\n");
        i += 2;
        if (i < csv.size())
            rows.emplace_back();
    }
    return rows;
}

class NullProgress final : public Progress {
public:
    void setCaption(std::string_view) override { }
    void setRange(std::int64_t) override { }
    void setValue(std::int64_t) override { }
    void pump() override { }
};

class StringSink final : public ListSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Fields separated by 0x1F, written as one row, read back unchanged.
    std::vector<std::string> fields;
    std::string row;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input.find('\x1F', start);
        fields.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0)
            row.push_back(',');
        appendCsvField(row, fields[f]);
    }
    row.append("\r\n");
    const Rows back = parseCsv(row);
    FUZZ_CHECK(back.size() == 1 && back[0] == fields);

    for (const std::size_t limit : { 0, 1, 15, 30 }) {
        const std::string_view cut = cutToWidth(input, limit);
        FUZZ_CHECK(countWidth(cut) <= limit);
        FUZZ_CHECK(input.substr(0, cut.size()) == cut);
        FUZZ_CHECK(countCharacters(cut) <= countCharacters(input));
    }

    // The text as keyword lines and as a campaign name: every row of both platform files has
    // the header's number of fields, whatever the check decides.
    const StringKeywordLines lines { std::string(input) };
    WizardState state;
    setStartupLimits(state);
    state.campaignName = fields.front();
    state.adGroupFromCampaign = (size % 2) == 0;
    state.keywordsPerAdGroup = 2;
    state.maxCpc = 0.5;
    state.keywordCount = lines.lineCount();
    state.adGroupCount
        = state.adGroupFromCampaign ? (state.keywordCount * 2 + 1) / 2 : state.keywordCount;
    const std::vector<std::string> matchTypes = { "Broad", "Phrase" };
    std::vector<Ad> ads;
    for (std::size_t a = 0; a + 4 < fields.size() && ads.size() < 4; a += 5)
        ads.push_back(
            Ad { { fields[a], fields[a + 1], fields[a + 2], fields[a + 3], fields[a + 4] } });
    const ListInput listInput { state, lines, matchTypes, ads, "." };
    ExportOptions options;
    options.dailyBudgetText = "10";
    options.withoutAds = ads.size() < 3;
    NullProgress progress;
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        if (checkExport(format, listInput, options, progress))
            continue;
        StringSink sink;
        streamExport(format, listInput, options, progress, sink);
        FUZZ_CHECK(sink.text.compare(0, 3, "\xEF\xBB\xBF") == 0);
        const Rows rows = parseCsv(std::string_view(sink.text).substr(3));
        for (const auto& r : rows)
            FUZZ_CHECK(r.size() == rows[0].size());
    }
    return 0;
}
