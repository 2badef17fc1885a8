#include "core/run/CampaignRun.h"

#include "core/keywords/KeywordLines.h"
#include "core/keywords/KeywordStream.h"
#include "core/themes/Themes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plovera::CampaignRun;
using plovera::CampaignSettings;
using plovera::DuplicateRemovalResult;
using plovera::KeywordSource;
using plovera::StepCheckFailure;

// Whether a source splits the keywords' words for theme naming while it reads, as the command
// line does, and how those words may fail to be the lines' own.
enum class SplitWords {
    No,
    Yes,
    // The last kept line never reached the words.
    CutShort,
    // Split in another language than the run's.
    OtherLanguage,
};

// The keywords of a text read through the command line's stream, recording what it was asked.
class StreamedText final : public KeywordSource {
public:
    explicit StreamedText(std::string text, SplitWords words = SplitWords::No)
        : m_text(std::move(text))
        , m_words(words)
    {
    }

    std::optional<Read> read(bool cleanUp, std::int64_t lineLimit, plovera::Progress&,
        const plovera::DuplicateFoundCallback&) override
    {
        ++reads;
        askedCleanUp = cleanUp;
        askedLimit = lineLimit;
        plovera::KeywordStream stream(cleanUp, lineLimit, m_text.size() + 1);
        if (!stream.feed(m_text) || !stream.finish())
            return std::nullopt;
        std::shared_ptr<plovera::themes::KeywordWords> words;
        if (m_words != SplitWords::No)
            words = wordsOf(stream.keptText());
        return Read { stream.takeLines(), stream.duplicates(), std::move(words) };
    }

    int reads = 0;
    bool askedCleanUp = false;
    std::int64_t askedLimit = 0;

private:
    // The kept lines handed over two at a time, as blocks come while a stream is read.
    std::shared_ptr<plovera::themes::KeywordWords> wordsOf(std::string_view kept) const
    {
        auto words = std::make_shared<plovera::themes::KeywordWords>(
            m_words == SplitWords::OtherLanguage ? "french" : "english");
        if (m_words == SplitWords::CutShort && !kept.empty()) {
            const std::size_t last = kept.rfind('\n', kept.size() - 2);
            kept = kept.substr(0, last == std::string_view::npos ? 0 : last + 1);
        }
        while (!kept.empty()) {
            const std::size_t first = kept.find('\n');
            const std::size_t second
                = first == std::string_view::npos ? first : kept.find('\n', first + 1);
            const std::size_t end = second == std::string_view::npos ? kept.size() : second + 1;
            words->addLines(kept.substr(0, end));
            kept.remove_prefix(end);
        }
        return words;
    }

    std::string m_text;
    SplitWords m_words;
};

std::vector<plovera::Ad> oneAd()
{
    return { plovera::Ad {
        "Red Shoes", "Best prices", "Free delivery", "www.example.com", "www.example.com/red" } };
}

std::string numberedLines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "kw" + std::to_string(i) + "\n";
    return text;
}

// Products with modifiers, blank lines and duplicates among them, and words beyond ASCII.
std::string themedLines()
{
    std::string text;
    const char* const products[] = { "shoe", "shoes", "boot", "Boots", "jacket", "crème" };
    const char* const modifiers[] = { "red", "cheap", "waterproof", "", "mens", "Café" };
    for (int i = 0; i < 60; ++i) {
        const std::string modifier = modifiers[i % 6];
        text += (modifier.empty() ? "" : modifier + " ") + products[(i / 6) % 6];
        text += i % 4 == 0 ? " sale\n" : "\n";
        if (i % 9 == 0)
            text += " \n";
    }
    return text + "red shoe\n";
}

struct PrepareCase {
    const char* name;
    std::string keywords;
    bool cleanUp = true;
    std::string perAdGroup = "2";
    bool themes = false;
    SplitWords words = SplitWords::No;
};

class PrepareFromSource : public testing::TestWithParam<PrepareCase> { };

struct TextSink final : plovera::ListSink {
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// A run whose keywords are read during its preparation ends as one given the same lines
// beforehand: the same refusal, the same duplicates, the same plan and lists. In theme naming
// also when the source split the words while it read, and when those words are not the lines'
// own (the run then splits the lines itself).
TEST_P(PrepareFromSource, AgreesWithTheLinesGivenBeforehand)
{
    const PrepareCase& c = GetParam();
    CampaignSettings settings;
    settings.cleanUp = c.cleanUp;
    settings.keywordsPerAdGroupText = c.perAdGroup;
    if (c.themes)
        settings.themes.emplace();
    plovera::NoProgress progress;

    CampaignRun given(settings, oneAd(), std::make_shared<plovera::StringKeywordLines>(c.keywords));
    std::optional<DuplicateRemovalResult> givenRemoval;
    const std::optional<StepCheckFailure> givenRefusal = given.prepare(progress, &givenRemoval);

    CampaignRun streamed(
        settings, oneAd(), std::make_shared<plovera::StringKeywordLines>(std::string()));
    // Theme naming writes its keyword list here while it groups.
    TextSink whileGrouping;
    streamed.writeKeywordListWhileGrouping(whileGrouping);
    StreamedText source(c.keywords, c.words);
    std::optional<DuplicateRemovalResult> streamedRemoval;
    const std::optional<StepCheckFailure> streamedRefusal
        = streamed.prepare(source, progress, &streamedRemoval);

    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(source.askedCleanUp, c.cleanUp);
    EXPECT_EQ(source.askedLimit, given.keywordLineLimit());
    ASSERT_EQ(streamedRefusal.has_value(), givenRefusal.has_value());
    if (givenRefusal) {
        EXPECT_EQ(streamedRefusal->message, givenRefusal->message);
        EXPECT_EQ(streamedRefusal->step, 2);
        EXPECT_EQ(streamedRefusal->field, plovera::StepField::Keywords);
        return;
    }
    ASSERT_EQ(streamedRemoval.has_value(), givenRemoval.has_value());
    if (givenRemoval) {
        EXPECT_EQ(streamedRemoval->duplicates, givenRemoval->duplicates);
        EXPECT_EQ(streamedRemoval->keptLines, givenRemoval->keptLines);
    }
    EXPECT_EQ(streamed.state().keywordCount, given.state().keywordCount);
    EXPECT_EQ(streamed.state().adGroupCount, given.state().adGroupCount);
    EXPECT_EQ(streamed.state().campaignCount, given.state().campaignCount);
    for (const plovera::ListKind kind : plovera::kAllLists)
        EXPECT_EQ(streamed.buildList(kind, progress), given.buildList(kind, progress));
    ASSERT_EQ(streamed.keywordListWrittenWhileGrouping(), c.themes);
    if (c.themes) {
        streamed.finishKeywordListWrittenWhileGrouping();
        EXPECT_EQ(whileGrouping.text, given.buildList(plovera::ListKind::Keywords, progress));
    }
}

// A keyword list written while the keywords are grouped that cannot be written is told when it
// is finished; the grouping itself goes on, and the sink is asked nothing more after the fault.
TEST(ThemedKeywordList, AFailedWriteIsToldWhenFinished)
{
    CampaignSettings settings;
    settings.themes.emplace();
    settings.keywordsPerAdGroupText = "300";
    struct FailingSink final : plovera::ListSink {
        void write(std::string_view) override
        {
            if (++writes == 2)
                throw std::runtime_error("disk full");
        }
        int writes = 0;
    } sink;
    std::string keywords;
    for (int i = 0; i < 20'000; ++i)
        keywords += "cheap red running shoes size " + std::to_string(i) + "\n";
    CampaignRun run(
        settings, oneAd(), std::make_shared<plovera::StringKeywordLines>(std::string()));
    run.writeKeywordListWhileGrouping(sink);
    StreamedText source(keywords, SplitWords::Yes);
    plovera::NoProgress progress;
    ASSERT_FALSE(run.prepare(source, progress).has_value());
    EXPECT_TRUE(run.keywordListWrittenWhileGrouping());
    EXPECT_EQ(sink.writes, 2);
    EXPECT_GT(run.state().adGroupCount, 1);
    EXPECT_THROW(run.finishKeywordListWrittenWhileGrouping(), std::runtime_error);
    EXPECT_EQ(sink.writes, 2);
}

INSTANTIATE_TEST_SUITE_P(Runs, PrepareFromSource,
    testing::Values(PrepareCase { .name = "duplicates_removed",
                        .keywords = "red shoes\n blue  shoes\nred shoes\n\nshoes\n" },
        PrepareCase { .name = "duplicates_kept",
            .keywords = "red shoes\nred shoes\n\nshoes\n",
            .cleanUp = false },
        PrepareCase { .name = "no_keywords", .keywords = "\n \n\t\n" },
        PrepareCase {
            .name = "campaign_limit_reached", .keywords = numberedLines(2500), .perAdGroup = "1" },
        // The stream stops at the first line past the limit; the run given every line
        // counts them: both refuse with the same words.
        PrepareCase {
            .name = "campaign_limit_passed", .keywords = numberedLines(2600), .perAdGroup = "1" },
        PrepareCase { .name = "themes",
            .keywords = "red shoes\nblue shoes\nred boots\nred shoes\n",
            .themes = true },
        PrepareCase { .name = "themes_split_while_read",
            .keywords = themedLines(),
            .perAdGroup = "6",
            .themes = true,
            .words = SplitWords::Yes },
        PrepareCase { .name = "themes_split_as_given",
            .keywords = themedLines(),
            .cleanUp = false,
            .perAdGroup = "6",
            .themes = true,
            .words = SplitWords::Yes },
        PrepareCase { .name = "themes_split_cut_short",
            .keywords = themedLines(),
            .perAdGroup = "6",
            .themes = true,
            .words = SplitWords::CutShort },
        PrepareCase { .name = "themes_split_in_another_language",
            .keywords = themedLines(),
            .perAdGroup = "6",
            .themes = true,
            .words = SplitWords::OtherLanguage }),
    [](const auto& c) { return std::string(c.param.name); });

// Settings the run refuses are refused before a line is read.
TEST(PrepareFromSource, SettingsRefusedBeforeReading)
{
    CampaignSettings settings;
    settings.cpcText = "0";
    CampaignRun run(
        settings, oneAd(), std::make_shared<plovera::StringKeywordLines>(std::string()));
    StreamedText source("red shoes\n");
    plovera::NoProgress progress;
    const auto refused = run.prepare(source, progress);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, plovera::StepField::MaxCpc);
    EXPECT_EQ(source.reads, 0);
}

// An output that holds no ads takes an empty ads list; the classic lists do not.
TEST(PrepareFromSource, AdsRequiredOnlyWhereTheOutputHoldsThem)
{
    for (const bool required : { true, false }) {
        CampaignSettings settings;
        settings.adsRequired = required;
        CampaignRun run(settings, {}, std::make_shared<plovera::StringKeywordLines>(std::string()));
        StreamedText source("red shoes\n");
        plovera::NoProgress progress;
        const auto refused = run.prepare(source, progress);
        EXPECT_EQ(refused.has_value(), required) << required;
        if (refused) {
            EXPECT_EQ(refused->field, plovera::StepField::Ads);
        }
    }
}

} // namespace
