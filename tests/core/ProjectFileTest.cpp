#include "core/project/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace plovera;

std::vector<std::string> linesOf(const KeywordLines& lines)
{
    std::vector<std::string> out(static_cast<std::size_t>(lines.lineCount()));
    for (std::int64_t i = 0; i < lines.lineCount(); ++i)
        lines.readLine(i, out[static_cast<std::size_t>(i)]);
    return out;
}

void expectSameModel(const CampaignModel& read, const CampaignModel& written)
{
    EXPECT_EQ(read.settings(), written.settings());
    EXPECT_EQ(read.ads(), written.ads());
    EXPECT_EQ(linesOf(*read.keywords()), linesOf(*written.keywords()));
    EXPECT_EQ(read.negativesText(), written.negativesText());
    EXPECT_EQ(read.crossNegatives(), written.crossNegatives());
    EXPECT_EQ(read.themes(), written.themes());
    EXPECT_EQ(read.mixer(), written.mixer());
    EXPECT_EQ(read.responsiveAdLines(), written.responsiveAdLines());
    EXPECT_EQ(read.exportChoices(), written.exportChoices());
    EXPECT_EQ(read.lastExportFileName(), written.lastExportFileName());
}

// Every field away from its start value.
CampaignModel fullModel()
{
    CampaignModel model;
    StepSettings settings;
    settings.campaignText = "Trail \"Shoes\" \\ 2025 – Ü";
    settings.naming = AdGroupNaming::Theme;
    settings.keywordsPerAdGroupText = " 12x";
    settings.cpcText = "0,35";
    settings.matchTypeChecked = { false, true, true };
    settings.cleanUp = false;
    settings.decimalSeparator = "،";
    model.setSettings(settings);
    model.setAds({ makeAd({ "Buy Shoes", "Free returns", "Ships today", "shop.example",
                       "https://shop.example/a?b=1&c=\"2\"" }),
        makeAd({ "二番目", "", "Tab\there", "", "" }) });
    model.setKeywordText("red shoes\r\nblue \"boots\"\r\n\r\n  spaced\t\r\nlast");
    model.setNegativesText("free\n\"cheap shoes\"\n[used]");
    model.setCrossNegatives(true);
    model.setThemes({ "German", "laufschuhe\nstiefel", UnthemedKeywords::AutomaticThemes });
    model.setResponsiveAdLines({ { ResponsiveAdPart::Headline, "Trail Shoes {Group}", 1 },
        { ResponsiveAdPart::Description, "Order by 2pm.", 2 },
        { ResponsiveAdPart::Path1, "shoes", 0 }, { ResponsiveAdPart::Path2, "trail", 0 },
        { ResponsiveAdPart::FinalUrl, "https://shop.example/{group}", 0 } });
    model.setExportChoices({ ExportFormat::MicrosoftAdvertising, std::string("12,50"), true,
        EuPoliticalAds::No, ListKind::AdTexts, true, true });
    model.setLastExportFileName("/home/me/Trail shoes.csv");
    model.setMixer({ { "\nplumber\r\nElectrician", "emergency", "london\nköln" }, true, 3 });
    return model;
}

// Texts a keyword or ads file may hand the command line: bytes that are not UTF-8.
CampaignModel bytesModel()
{
    CampaignModel model;
    StepSettings settings;
    settings.campaignText = "Caf\xE9";
    model.setSettings(settings);
    model.setAds({ makeAd({ "\xFF\xFE", "ok", "", "", "" }) });
    model.setKeywordText("caf\xE9\r\nna\xEFve\nok");
    model.setNegativesText("\x80");
    model.setExportChoices({ ExportFormat::GoogleAdsEditor, std::string(""), false,
        EuPoliticalAds::Yes, std::nullopt });
    return model;
}

struct RoundTripCase {
    const char* name;
    CampaignModel (*make)();
};

class ProjectRoundTrip : public testing::TestWithParam<RoundTripCase> { };

TEST_P(ProjectRoundTrip, GivesBackEveryFieldUnmodified)
{
    const CampaignModel written = GetParam().make();
    const std::string bytes = writeProject(written);
    CampaignModel read;
    read.markModified();
    const auto error = readProject(bytes, read);
    ASSERT_FALSE(error) << error->message;
    expectSameModel(read, written);
    EXPECT_FALSE(read.isModified());
    // Saving what was opened gives the same bytes.
    EXPECT_EQ(writeProject(read), bytes);
}

INSTANTIATE_TEST_SUITE_P(Models, ProjectRoundTrip,
    testing::Values(RoundTripCase { "start_values", [] { return CampaignModel(); } },
        RoundTripCase { "every_field", fullModel }, RoundTripCase { "not_utf8", bytesModel }),
    [](const testing::TestParamInfo<RoundTripCase>& param) {
        return std::string(param.param.name);
    });

struct KeywordCase {
    const char* name;
    std::string boxText;
    std::vector<std::string> lines;
};

class ProjectKeywords : public testing::TestWithParam<KeywordCase> { };

// The keyword lines come back byte for byte, whatever line ends they came with; a file holds
// them as the box does, with CR LF between lines when they leave it.
TEST_P(ProjectKeywords, KeepEveryLineByteForByte)
{
    CampaignModel model;
    model.setKeywordText(GetParam().boxText);
    CampaignModel read;
    ASSERT_FALSE(readProject(writeProject(model), read));
    EXPECT_EQ(linesOf(*read.keywords()), GetParam().lines);
    EXPECT_EQ(read.keywordText(), model.keywordText());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ProjectKeywords,
    testing::Values(KeywordCase { "empty", "", { "" } },
        KeywordCase { "crlf", "a\r\nb", { "a", "b" } }, KeywordCase { "lf", "a\nb", { "a", "b" } },
        KeywordCase { "cr", "a\rb", { "a", "b" } },
        KeywordCase { "mixed_and_final_break", "a\r\nb\nc\rd\r\n", { "a", "b", "c", "d", "" } },
        KeywordCase { "blank_lines", "\r\n\r\n x \r\n", { "", "", " x ", "" } },
        KeywordCase { "json_specials", "\"q\" \\ /\t\x01\x1f\x7f", { "\"q\" \\ /\t\x01\x1f\x7f" } },
        // Long lines are scanned eight bytes at a time: each special in a word of its own, at
        // its edges, and after text past ASCII.
        KeywordCase { "json_specials_in_long_lines",
            "abcdefgh\"ijklmno\\pqrstuvw\x01xyzabcdefghijklmn\x1f\r\n\u00fcn\u00efc\u00f6d\u00e9 "
            "long text with \"quote\"\\",
            { "abcdefgh\"ijklmno\\pqrstuvw\x01xyzabcdefghijklmn\x1f",
                "\u00fcn\u00efc\u00f6d\u00e9 long text with \"quote\"\\" } },
        KeywordCase { "line_separator_is_text", "a\u2028b", { "a\u2028b" } },
        KeywordCase { "not_utf8", "\xC3\r\n\xE9t\xE9", { "\xC3", "\xE9t\xE9" } }),
    [](const testing::TestParamInfo<KeywordCase>& param) { return std::string(param.param.name); });

TEST(ProjectFile, IsReadableJsonWithTheKeywordsLast)
{
    CampaignModel model;
    model.setKeywordText("red shoes\r\nblue boots");
    const std::string bytes = writeProject(model);
    EXPECT_EQ(
        bytes.rfind("{\n  \"format\": \"plovera-project\",\n  \"version\": \"1.0\",\n", 0), 0u)
        << bytes;
    EXPECT_NE(
        bytes.find("\"matchTypes\": [\n      \"broad\",\n      \"exact\",\n      \"phrase\"\n"),
        std::string::npos)
        << bytes;
    const std::string tail = "  \"keywords\": \"red shoes\\nblue boots\"\n}\n";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// The lines of a text handed out as a keyword box hands out its pieces: runs of at most
// runLength lines (their breaks as they came), or, with runLength 0, one line at a time
// through readLine only.
class LinesInRuns final : public KeywordLines {
public:
    LinesInRuns(std::string text, std::int64_t runLength)
        : m_lines(std::move(text))
        , m_runLength(runLength)
    {
    }
    std::int64_t lineCount() const override { return m_lines.lineCount(); }
    void readLine(std::int64_t index, std::string& out) const override
    {
        m_lines.readLine(index, out);
    }
    std::optional<LineRun> lineRun(std::int64_t first) const override
    {
        if (m_runLength == 0)
            return std::nullopt;
        const std::int64_t count = std::min(m_runLength - first % m_runLength, lineCount() - first);
        const std::string_view from = m_lines.line(first);
        const std::string_view last = m_lines.line(first + count - 1);
        return LineRun { std::string_view(from.data(),
                             static_cast<std::size_t>(last.data() + last.size() - from.data())),
            count };
    }

private:
    StringKeywordLines m_lines;
    std::int64_t m_runLength;
};

// Keeps every piece it is handed.
struct PieceSink final : ListSink {
    std::vector<std::string> pieces;
    void write(std::string_view bytes) override { pieces.emplace_back(bytes); }
    std::string joined() const
    {
        std::string out;
        for (const std::string& piece : pieces)
            out += piece;
        return out;
    }
};

// A JSON string literal of UTF-8 text, one byte at a time, the way the file escapes it.
std::string jsonLiteral(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string joinedByLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" : "") + lines[i];
    return out;
}

// Many lines of every length up to 40 with specials at every place, every kind of break, so
// that slices of a small buffer end inside escapes, between CR and LF and at run edges.
std::string busyKeywordText()
{
    const char* const breaks[] = { "\r\n", "\n", "\r" };
    const std::string specials = "\"\\\t\x01\x1f";
    std::string text;
    for (int line = 0; line < 300; ++line) {
        std::string words = "keyword " + std::to_string(line) + " long enough to scan";
        words.resize(static_cast<std::size_t>(line % 41), 'x');
        if (!words.empty())
            words[static_cast<std::size_t>(line * 7) % words.size()]
                = specials[static_cast<std::size_t>(line) % specials.size()];
        if (line % 4 == 0)
            words += "\u00e9";
        text += words + breaks[line % 3];
    }
    return text;
}

// A project handed to a sink a buffer at a time holds the same bytes as the one made whole,
// whatever the buffer's size and however the lines come (one text, runs of a few lines, line
// by line), and its keywords are the lines joined by LF, escaped byte for byte.
TEST(ProjectFile, StreamedInPiecesGivesTheSameBytes)
{
    const std::string texts[]
        = { "", "red shoes\r\nblue boots", busyKeywordText(), "a\r\r\n\r\n\n\rb\r",
              "abcdefghijklmnop\"qrstuvwxyzabcdef\\\r\nghijklmnopqrstuvwxyz01234567\x01" };
    const std::string head = [] {
        CampaignModel empty;
        empty.setKeywordText("");
        std::string bytes = writeProject(empty);
        return bytes.substr(0, bytes.size() - std::string("\"\"\n}\n").size());
    }();
    for (const std::string& text : texts) {
        const StringKeywordLines reference(text);
        std::vector<std::string> lines(static_cast<std::size_t>(reference.lineCount()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            reference.readLine(static_cast<std::int64_t>(i), lines[i]);
        const std::string expected = head + jsonLiteral(joinedByLf(lines)) + "\n}\n";

        for (const std::int64_t runLength : { -1, 0, 1, 2, 5 }) {
            CampaignModel model;
            if (runLength < 0)
                model.setKeywordText(text);
            else
                model.setKeywords(std::make_shared<LinesInRuns>(text, runLength));
            EXPECT_EQ(writeProject(model), expected) << text << " in runs of " << runLength;
            for (const std::size_t bufferSize : { 12, 13, 17, 64, 4096 }) {
                PieceSink sink;
                writeProject(model, sink, bufferSize);
                ASSERT_EQ(sink.joined(), expected)
                    << text << " in runs of " << runLength << ", buffer " << bufferSize;
                // Never an empty piece, and past the part before the keywords none larger
                // than the buffer: the file is not made whole first.
                for (std::size_t p = 0; p < sink.pieces.size(); ++p) {
                    EXPECT_FALSE(sink.pieces[p].empty());
                    if (p > 0) {
                        EXPECT_LE(sink.pieces[p].size(), bufferSize);
                    }
                }
            }
        }
    }
}

// Keyword lines that are not UTF-8 are written as base64 however they come, and the stream
// stops at a sink that fails.
TEST(ProjectFile, StreamedKeywordsNotUtf8AndAFailingSink)
{
    for (const std::int64_t runLength : { 0, 1, 3 }) {
        CampaignModel model;
        model.setKeywords(std::make_shared<LinesInRuns>("ok\r\ncaf\xE9\nna\xEFve", runLength));
        PieceSink sink;
        writeProject(model, sink, 16);
        EXPECT_NE(sink.joined().find("\"keywords\": {\"base64\":\"b2sKY2Fm6QpuYe92ZQ==\"}\n}\n"),
            std::string::npos)
            << sink.joined();
        CampaignModel read;
        ASSERT_FALSE(readProject(sink.joined(), read));
        EXPECT_EQ(read.keywordText(), "ok\r\ncaf\xE9\r\nna\xEFve");
    }

    struct FailingSink final : ListSink {
        int writes = 0;
        void write(std::string_view) override
        {
            if (++writes == 2)
                throw std::runtime_error("disk full");
        }
    } failing;
    CampaignModel model;
    model.setKeywordText(busyKeywordText());
    EXPECT_THROW(writeProject(model, failing, 64), std::runtime_error);
    EXPECT_EQ(failing.writes, 2);
}

std::string project(const std::string& members, const std::string& version = "1.0")
{
    return "{\"format\": \"plovera-project\", \"version\": \"" + version + "\""
        + (members.empty() ? "" : ", " + members) + "}";
}

TEST(ProjectFile, MissingMembersTakeTheStartValues)
{
    CampaignModel read = fullModel();
    ASSERT_FALSE(readProject(project(""), read));
    expectSameModel(read, CampaignModel());
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    ProjectReadError::Kind kind;
    std::string message;
    std::int64_t line = 0;
    std::int64_t column = 0;
};

class ProjectRefusal : public testing::TestWithParam<RefusalCase> { };

// A refused file says why and where, and leaves the model as it was.
TEST_P(ProjectRefusal, NamesTheReasonAndLeavesTheModel)
{
    const RefusalCase& c = GetParam();
    CampaignModel model = fullModel();
    model.markSaved();
    const auto error = readProject(c.bytes, model);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->column, c.column);
    expectSameModel(model, fullModel());
    EXPECT_FALSE(model.isModified());
}

using Kind = ProjectReadError::Kind;

INSTANTIATE_TEST_SUITE_P(Files, ProjectRefusal,
    testing::Values(
        RefusalCase { "newer_major", project("\"keywords\": \"a\"", "2.0"), Kind::NewerVersion,
            "The project was saved by a newer Plovera (project format 2.0); this version opens "
            "format 1.0 and older. Open it with a newer Plovera." },
        RefusalCase { "much_newer", project("", "12.4"), Kind::NewerVersion,
            "The project was saved by a newer Plovera (project format 12.4); this version opens "
            "format 1.0 and older. Open it with a newer Plovera." },
        RefusalCase { "version_not_a_version", project("", "1"), Kind::BadVersion,
            "The project's format version \"1\" is not a version (major.minor, such as \"1.0\")." },
        RefusalCase { "version_zero", project("", "0.9"), Kind::BadVersion,
            "The project's format version \"0.9\" is not a version (major.minor, such as "
            "\"1.0\")." },
        RefusalCase { "not_an_object", "[1, 2]", Kind::NotAProject,
            "The file is not a Plovera project: it has no \"format\": \"plovera-project\" at its "
            "top." },
        RefusalCase { "other_format", "{\"format\": \"other\", \"version\": \"1.0\"}",
            Kind::NotAProject,
            "The file is not a Plovera project: it has no \"format\": \"plovera-project\" at its "
            "top." },
        RefusalCase { "missing_comma",
            "{\n  \"format\": \"plovera-project\",\n  \"version\": \"1.0\"\n  \"ads\": []\n}",
            Kind::Damaged,
            "The project file is damaged at line 4, column 3: a ',' before the next member, or a "
            "'}', should stand here",
            4, 3 },
        RefusalCase { "cut_short", "{\n  \"format\": \"plovera-project\",\n  \"keywords\": \"a\\nb",
            Kind::Damaged,
            "The project file is damaged at line 3, column 15: this text has no closing quote", 3,
            15 },
        RefusalCase { "column_counts_characters", "{\"format\": \"plovëra\" x}", Kind::Damaged,
            "The project file is damaged at line 1, column 22: a ',' before the next member, or a "
            "'}', should stand here",
            1, 22 },
        RefusalCase { "empty", "", Kind::Damaged,
            "The project file is damaged at line 1, column 1: the file holds no JSON", 1, 1 },
        // Every fault in the program's own words, at its place.
        RefusalCase { "bad_escape", project("\n\"x\": \"a\\qb\""), Kind::Damaged,
            "The project file is damaged at line 2, column 8: a backslash in a text that starts no "
            "escape (write \\\\ for a backslash)",
            2, 8 },
        RefusalCase { "short_unicode_escape", project("\"x\": \"\\u12\""), Kind::Damaged,
            "The project file is damaged at line 1, column 55: \\u is not followed by four "
            "hexadecimal digits",
            1, 55 },
        RefusalCase { "lone_surrogate", project("\"x\": \"\\ud83d!\""), Kind::Damaged,
            "The project file is damaged at line 1, column 55: a \\u escape holds half of a "
            "character (a surrogate) without its other half",
            1, 55 },
        RefusalCase { "control_in_text", project("\"x\": \"a\tb\""), Kind::Damaged,
            "The project file is damaged at line 1, column 56: a control character stands in a "
            "text as it is (it must be written as an escape, such as \\n)",
            1, 56 },
        RefusalCase { "leading_zero", project("\"x\": 012"), Kind::Damaged,
            "The project file is damaged at line 1, column 54: a number is not written the way "
            "JSON writes numbers",
            1, 54 },
        RefusalCase { "bare_word", project("\"x\": yes"), Kind::Damaged,
            "The project file is damaged at line 1, column 54: a value should stand here: a text "
            "in double quotes, a number, an object, a list, true, false or null",
            1, 54 },
        RefusalCase { "list_unclosed", project("\"x\": [1 2]"), Kind::Damaged,
            "The project file is damaged at line 1, column 57: a ',' before the next item, or a "
            "']', should stand here",
            1, 57 },
        RefusalCase { "no_colon", project("\"x\" 1"), Kind::Damaged,
            "The project file is damaged at line 1, column 53: a ':' should follow the member's "
            "name",
            1, 53 },
        RefusalCase { "name_unquoted", project("x: 1"), Kind::Damaged,
            "The project file is damaged at line 1, column 49: a member's name in double quotes "
            "should stand here",
            1, 49 },
        RefusalCase { "trailing", project("") + "\n}", Kind::Damaged,
            "The project file is damaged at line 2, column 1: more follows after the end of the "
            "project",
            2, 1 },
        RefusalCase { "nested_too_deep", project("\"x\": " + std::string(300, '[')), Kind::Damaged,
            "The project file is damaged at line 1, column 309: values are nested too deep", 1,
            309 },
        RefusalCase { "not_utf8", project("\"x\": \"caf\xE9\""), Kind::Damaged,
            "The project file is damaged at line 1, column 58: a byte that is not UTF-8", 1, 58 },
        // A number this version reads, too large for it: named by its place, never by a library.
        RefusalCase { "pin_of_thirty_digits",
            project("\"responsiveAds\": [{\"part\": \"headline\",\n\"pin\": "
                    "123456789012345678901234567890}]"),
            Kind::BadField,
            "The project file cannot be opened: the number at line 2, column 8 is too large to "
            "read.",
            2, 8 },
        RefusalCase { "campaign_1e400", project("\"settings\": {\"campaign\": 1e400}"),
            Kind::BadField,
            "The project file cannot be opened: the number at line 1, column 74 is too large to "
            "read.",
            1, 74 },
        RefusalCase { "text_expected", project("\"settings\": {\"campaign\": 5}"), Kind::BadField,
            "The project file cannot be opened: settings.campaign should be a text." },
        RefusalCase { "ad_text_expected",
            project("\"ads\": [{}, {\"headline\": \"a\", \"displayUrl\": [\"x\"]}]"),
            Kind::BadField,
            "The project file cannot be opened: ads[1].displayUrl should be a text." },
        RefusalCase { "unknown_format", project("\"export\": {\"format\": \"pdf\"}"),
            Kind::BadField,
            "The project file cannot be opened: export.format should be one of: classic, "
            "google-ads-editor, microsoft-advertising, marked-keywords." },
        RefusalCase { "unknown_match_type",
            project("\"settings\": {\"matchTypes\": [\"broad\", \"fuzzy\"]}"), Kind::BadField,
            "The project file cannot be opened: settings.matchTypes should be one of: broad, "
            "exact, phrase." },
        RefusalCase { "pin_out_of_range",
            project("\"responsiveAds\": [{\"part\": \"headline\", \"pin\": 4}]"), Kind::BadField,
            "The project file cannot be opened: responsiveAds[0].pin should be a whole number "
            "from 0 to 3." },
        RefusalCase { "unknown_list", project("\"export\": {\"standardOutputList\": \"ads\"}"),
            Kind::BadField,
            "The project file cannot be opened: export.standardOutputList should be one of: "
            "adgroups, keywords, adtexts." },
        RefusalCase { "bool_expected", project("\"negatives\": {\"crossGroup\": \"yes\"}"),
            Kind::BadField,
            "The project file cannot be opened: negatives.crossGroup should be true or false." },
        RefusalCase { "bad_base64", project("\"keywords\": {\"base64\": \"abc\"}"), Kind::BadField,
            "The project file cannot be opened: keywords holds a \"base64\" text that is not "
            "base64." }),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// A file from a newer minor version opens, and what this version does not know is written
// again when it is saved, beside the fields as this version has them.
TEST(ProjectFile, KeepsUnknownMembersOfTheSameMajorVersion)
{
    const std::string newer = project(
        "\"settings\": {\"campaign\": \"Old\", \"bidStrategy\": {\"kind\": \"target-cpa\", "
        "\"amount\": 4.5}}, \"export\": {\"format\": \"marked-keywords\", \"timeZone\": \"UTC\"}, "
        "\"audiences\": [1, \"two\", null, true], \"keywords\": \"a\\nb\"",
        "1.3");
    CampaignModel model;
    ASSERT_FALSE(readProject(newer, model));
    EXPECT_EQ(model.settings().campaignText, "Old");
    EXPECT_EQ(model.exportChoices().format, ExportFormat::MarkedKeywords);

    StepSettings settings = model.settings();
    settings.campaignText = "New";
    model.setSettings(settings);
    const std::string saved = writeProject(model);
    // Each kept at the end of its own section, as it was written.
    EXPECT_NE(saved.find("\"decimalSeparator\": \".\",\n    \"bidStrategy\": {\"kind\": "
                         "\"target-cpa\", \"amount\": 4.5}\n  },"),
        std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\"standardOutputList\": null,\n    \"timeZone\": \"UTC\"\n  },"),
        std::string::npos)
        << saved;
    EXPECT_NE(
        saved.find("\n  \"audiences\": [1, \"two\", null, true],\n  \"keywords\": \"a\\nb\"\n}\n"),
        std::string::npos)
        << saved;
    // The file says which version wrote it, and known members are this version's.
    EXPECT_NE(saved.find("\"version\": \"1.0\""), std::string::npos);
    EXPECT_NE(saved.find("\"campaign\": \"New\""), std::string::npos);

    CampaignModel again;
    ASSERT_FALSE(readProject(saved, again));
    EXPECT_EQ(writeProject(again), saved);
}

// What this version does not know goes back into the file byte for byte: numbers no 64-bit
// integer or double holds, the sign of zero, exponents, escapes, spacing and line breaks.
TEST(ProjectFile, KeepsUnknownMembersByteForByte)
{
    const std::vector<std::string> values { "123456789012345678901234567890", "1e400", "-0", "-0.0",
        "1.0E+2", "-123456789012345678901234567890.5e-400",
        "\"caf\\u00e9 \\ud83d\\ude00 \\/ \\\"\"", "{\"a\":[ 1 ,\n      2 ]}", "[]", "{}", "null" };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const std::string newer = project("\"settings\": {\"campaign\": \"Old\", \"later\": "
                + value + "},\n  \"sp\\u0061ced\"  :  " + value + ", \"keywords\": \"x\"",
            "1.4");
        CampaignModel model;
        const auto refused = readProject(newer, model);
        ASSERT_FALSE(refused) << refused->message;
        EXPECT_EQ(model.settings().campaignText, "Old");
        const std::string saved = writeProject(model);
        EXPECT_NE(saved.find("\n    \"later\": " + value + "\n  },"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\n  \"sp\\u0061ced\": " + value + ",\n  \"keywords\": \"x\""),
            std::string::npos)
            << saved;
        CampaignModel again;
        ASSERT_FALSE(readProject(saved, again));
        EXPECT_EQ(writeProject(again), saved);
        EXPECT_EQ(again.unknownProjectFields(), model.unknownProjectFields());
    }
}

// A member named "" is an unknown member like any other, not the top of the file.
TEST(ProjectFile, KeepsAnUnknownMemberWithAnEmptyName)
{
    const std::string newer = project("\"\": \"a\\r\\nb\", \"keywords\": \"x\"", "1.4");
    CampaignModel model;
    ASSERT_FALSE(readProject(newer, model));
    const std::string saved = writeProject(model);
    EXPECT_NE(saved.find("\n  \"\": \"a\\r\\nb\",\n  \"keywords\""), std::string::npos) << saved;
    CampaignModel again;
    ASSERT_FALSE(readProject(saved, again));
    EXPECT_EQ(writeProject(again), saved);
}

TEST(ProjectFile, ReadsAFileWithAByteOrderMark)
{
    CampaignModel model;
    ASSERT_FALSE(readProject("\xEF\xBB\xBF" + project("\"keywords\": \"x\""), model));
    EXPECT_EQ(model.keywordText(), "x");
}

} // namespace
