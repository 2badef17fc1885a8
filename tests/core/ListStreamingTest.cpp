// The streaming builders must hand over exactly the bytes the string builders return, with the
// same progress reports, however the list is cut into pieces.

#include "core/generate/ListBuilders.h"

#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"

#include "RecordingProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plovera::Ad;
using plovera::ListInput;
using plovera::ListSink;
using plovera::Progress;
using plovera::StringKeywordLines;
using plovera::WizardState;

using plovera::testing::RecordingProgress;

class PieceSink final : public ListSink {
public:
    void write(std::string_view bytes) override
    {
        if (throwAtPiece > 0 && pieces.size() + 1 == static_cast<std::size_t>(throwAtPiece))
            throw std::runtime_error("disk full");
        pieces.emplace_back(bytes);
    }
    std::string joined() const
    {
        std::string all;
        for (const std::string& piece : pieces)
            all += piece;
        return all;
    }

    std::vector<std::string> pieces;
    int throwAtPiece = 0;
};

struct StreamCase {
    const char* name;
    bool fromCampaign;
    const char* keywords;
    int perAdGroup;
    std::vector<std::string> matchTypes;
    int adCount;
};

std::ostream& operator<<(std::ostream& os, const StreamCase& c)
{
    return os << c.name;
}

Ad adNumber(int n)
{
    const std::string tag = std::to_string(n);
    return Ad { { "Headline " + tag, "Description one\tof " + tag, "Line two " + tag,
        "www.example.com", "www.example.com/ad-" + tag } };
}

using StringBuilder = std::string (*)(const ListInput&, Progress&);
using StreamBuilder = void (*)(const ListInput&, Progress&, ListSink&, std::size_t);

struct Builders {
    const char* list;
    StringBuilder whole;
    StreamBuilder streamed;
};

const Builders kBuilders[] = {
    { "ad groups", &plovera::generateAdGroupList, &plovera::streamAdGroupList },
    { "keywords", &plovera::generateKeywordList, &plovera::streamKeywordList },
    { "ad texts", &plovera::generateAdTextList, &plovera::streamAdTextList },
};

class ListStreamingTest : public ::testing::TestWithParam<StreamCase> {
protected:
    ListStreamingTest()
        : box(std::string(GetParam().keywords))
    {
        const StreamCase& c = GetParam();
        plovera::setStartupLimits(state);
        // Small campaigns, so that the campaign field changes inside the lists.
        state.adGroupsPerCampaign = 2;
        state.campaignName = "Spring\tSale";
        state.adGroupFromCampaign = c.fromCampaign;
        state.keywordsPerAdGroup = static_cast<std::int16_t>(c.perAdGroup);
        state.matchTypeCount = static_cast<int>(c.matchTypes.size());
        state.maxCpc = 0.35;
        plovera::updateKeywordCounts(state, box);
        for (int a = 1; a <= c.adCount; ++a)
            ads.push_back(adNumber(a));
    }

    const StringKeywordLines box;
    WizardState state;
    std::vector<Ad> ads;
};

TEST_P(ListStreamingTest, PiecesJoinToTheStringListWithTheSameProgress)
{
    const StreamCase& c = GetParam();
    const ListInput input { state, box, c.matchTypes, ads, "," };

    for (const Builders& builders : kBuilders) {
        RecordingProgress wholeProgress;
        const std::string whole = builders.whole(input, wholeProgress);
        for (const std::size_t bufferSize : { std::size_t { 1 }, std::size_t { 7 },
                 std::size_t { 64 }, plovera::kListStreamBuffer }) {
            SCOPED_TRACE(std::string(builders.list) + ", buffer " + std::to_string(bufferSize));
            RecordingProgress streamProgress;
            PieceSink sink;
            builders.streamed(input, streamProgress, sink, bufferSize);
            EXPECT_EQ(sink.joined(), whole);
            EXPECT_EQ(streamProgress.calls, wholeProgress.calls);
            // Every piece but the last fills the buffer; none is empty.
            for (std::size_t p = 0; p < sink.pieces.size(); ++p) {
                EXPECT_FALSE(sink.pieces[p].empty());
                if (p + 1 < sink.pieces.size())
                    EXPECT_EQ(sink.pieces[p].size(), bufferSize);
                else
                    EXPECT_LE(sink.pieces[p].size(), bufferSize);
            }
        }
    }
}

// The keyword list written from the lines as a reader takes them in (each ended by LF, a few at
// a time) is the list the builders write from the box, without the box or the keyword counts.
TEST_P(ListStreamingTest, KeywordListFedAsTheLinesComeIsTheSame)
{
    const StreamCase& c = GetParam();
    plovera::NoProgress quiet;
    const std::string whole
        = plovera::generateKeywordList(ListInput { state, box, c.matchTypes, ads, "," }, quiet);

    WizardState settingsOnly = state;
    // Zeroed on purpose: the feed works from the lines as they come, not from counts made before.
    settingsOnly.keywordCount = settingsOnly.adGroupCount = settingsOnly.campaignCount = 0;
    const StringKeywordLines none { std::string() };
    const ListInput input { settingsOnly, none, c.matchTypes, ads, "," };
    std::string lines;
    for (std::int64_t i = 0; i < box.lineCount(); ++i) {
        lines += box.line(i);
        lines += '\n';
    }
    for (const std::size_t linesAtOnce : { std::size_t { 1 }, std::size_t { 2 }, lines.size() }) {
        SCOPED_TRACE("lines at once: " + std::to_string(linesAtOnce));
        PieceSink sink;
        plovera::KeywordListFeed feed(input, sink, 7);
        std::size_t from = 0;
        while (from < lines.size()) {
            std::size_t to = from;
            for (std::size_t n = 0; n < linesAtOnce && to < lines.size(); ++n)
                to = lines.find('\n', to) + 1;
            feed.addLines(std::string_view(lines).substr(from, to - from));
            from = to;
        }
        feed.finish();
        EXPECT_EQ(sink.joined(), whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListStreamingTest,
    ::testing::Values(
        StreamCase { "CampaignNaming", true, "red shoes\r\nblue  shoes \nboots\rsale\r\n", 2,
            { "Broad", "Exact", "Phrase" }, 2 },
        StreamCase {
            "CampaignNamingOneType", true, "a\nbb\nccc\ndddd\neeeee\nf", 1, { "Exact" }, 1 },
        StreamCase { "KeywordNaming", false, "red shoes\r\n\r\nblue\tshoes\r\nboots", 3,
            { "Broad", "Phrase" }, 3 },
        StreamCase { "KeywordNamingLongLine", false,
            "a keyword line far longer than the smallest buffers used here, so that one piece of "
            "a line spans many of them\nshort",
            3, { "Broad", "Exact", "Phrase" }, 1 },
        StreamCase { "NoAds", false, "red\nblue", 3, { "Broad" }, 0 },
        StreamCase { "NoMatchTypes", true, "red\nblue", 5, {}, 1 },
        StreamCase { "NoKeywords", true, "", 2000, { "Broad", "Exact", "Phrase" }, 2 }),
    [](const ::testing::TestParamInfo<StreamCase>& c) { return std::string(c.param.name); });

ListInput smallInput(const WizardState& state, const StringKeywordLines& box,
    const std::vector<std::string>& types, const std::vector<Ad>& ads)
{
    return ListInput { state, box, types, ads, "." };
}

// A sink that fails (a full disk) or a pump that throws (the window closed) ends the pass at
// once with that exception; what was handed over before stays a true start of the list.
TEST(ListStreamingFailureTest, SinkOrProgressExceptionAbandonsThePass)
{
    const StringKeywordLines box { std::string("red\nblue\ngreen\nwhite") };
    WizardState state;
    plovera::setStartupLimits(state);
    state.adGroupFromCampaign = false;
    state.keywordsPerAdGroup = 3;
    state.matchTypeCount = 3;
    plovera::updateKeywordCounts(state, box);
    const std::vector<std::string> types { "Broad", "Exact", "Phrase" };
    const std::vector<Ad> ads { adNumber(1) };
    const ListInput input = smallInput(state, box, types, ads);
    plovera::NoProgress quiet;
    const std::string whole = plovera::generateKeywordList(input, quiet);

    PieceSink failing;
    failing.throwAtPiece = 3;
    EXPECT_THROW(plovera::streamKeywordList(input, quiet, failing, 10), std::runtime_error);
    ASSERT_EQ(failing.pieces.size(), 2U);
    EXPECT_EQ(failing.joined(), whole.substr(0, 20));

    RecordingProgress closing;
    closing.throwAtPump = 6;
    PieceSink sink;
    EXPECT_THROW(plovera::streamKeywordList(input, closing, sink, 1 << 20), std::runtime_error);
    // Nothing reached the sink: the buffer was never full and the end was never reached.
    EXPECT_TRUE(sink.pieces.empty());
}

} // namespace
