#include "core/keywords/KeywordStream.h"

#include "core/Progress.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using plovera::KeywordStream;
using plovera::StringKeywordLines;
using namespace std::string_literals;

// The lines 1..countKeywords of a box, as the list builders read them.
std::vector<std::string> keywordLines(const plovera::KeywordLines& lines)
{
    std::vector<std::string> out;
    const std::int64_t count = plovera::countKeywords(lines);
    for (std::int64_t k = 1; k <= count; ++k)
        out.push_back(plovera::keywordLine(lines, k));
    return out;
}

// The text as the window's box splits it: U+2028 and U+2029 start new lines there too.
std::string withUnicodeBreaksAsLf(std::string text)
{
    for (const char* separator : { "\xE2\x80\xA8", "\xE2\x80\xA9" })
        for (std::size_t at = text.find(separator); at != std::string::npos;
             at = text.find(separator, at))
            text.replace(at, 3, "\n");
    return text;
}

std::string manyLines()
{
    std::string text;
    const char* ends[] = { "\n", "\r\n", "\r", "\xE2\x80\xA8" };
    for (int i = 0; i < 3000; ++i) {
        text += (i % 7 == 0 ? "  " : "") + std::to_string((i * 37) % 1100) + (i % 5 ? "" : "\t");
        text += ends[i % 4];
        if (i % 101 == 0)
            text += " \t\n";
    }
    return text;
}

const std::vector<std::string> kTexts = {
    "",
    "a",
    "a\n",
    "a\r\nb\rc\nd",
    "\n\na\n\n",
    "  a \t\n a\nb\n\n\n",
    "b\n\n\na\n\nb\n \n",
    "a\xE2\x80\xA8"
    "b\xE2\x80\xA9"
    "a",
    "x\xE2\x82\xACy\nx\xE2\x82\xACy\n\xE2\x80",
    "a\r",
    "a\r\r\n\r\n\r",
    "\r\n\r\n",
    "a\0b\nab\n\0\0\n"s,
    "\t\v\f \n",
    std::string(70000, 'z') + "\n" + std::string(70000, 'z') + "\r\nq",
    std::string(5000, ' ') + "\n" + std::string(5000, '\0') + "\nk",
    manyLines(),
};

// Every piece size a reader may hand over, from single bytes to the whole text at once.
const std::size_t kPieces[] = { 1, 2, 3, 5, 64, 4096, std::string::npos };

std::shared_ptr<const plovera::StreamedKeywordLines> streamed(const std::string& text, bool cleanUp,
    std::size_t piece, std::int64_t* duplicates = nullptr,
    std::int64_t maxLines = plovera::kUnlimitedKeywordLines)
{
    KeywordStream stream(cleanUp, maxLines, std::size_t { 1 } << 30);
    for (std::size_t at = 0; at < text.size(); at += piece)
        EXPECT_TRUE(stream.feed(std::string_view(text).substr(at, piece)));
    EXPECT_TRUE(stream.finish());
    if (duplicates)
        *duplicates = stream.duplicates();
    return stream.takeLines();
}

TEST(KeywordStream, KeepsWhatDuplicateRemovalKeepsInPiecesOfAnySize)
{
    for (const std::string& text : kTexts) {
        const StringKeywordLines box(withUnicodeBreaksAsLf(text));
        plovera::NoProgress progress;
        const auto expected = plovera::removeDuplicateKeywords(box, progress);
        const StringKeywordLines kept(expected.keptText);
        for (const std::size_t piece : kPieces) {
            std::int64_t duplicates = -1;
            const auto lines = streamed(text, true, piece, &duplicates);
            ASSERT_TRUE(lines);
            EXPECT_EQ(keywordLines(*lines), keywordLines(kept)) << text.substr(0, 40) << piece;
            EXPECT_EQ(duplicates, expected.duplicates) << text.substr(0, 40) << piece;
        }
    }
}

TEST(KeywordStream, KeepsLinesAsGivenInPiecesOfAnySize)
{
    for (const std::string& text : kTexts) {
        const StringKeywordLines box(withUnicodeBreaksAsLf(text));
        for (const std::size_t piece : kPieces) {
            const auto lines = streamed(text, false, piece);
            ASSERT_TRUE(lines);
            EXPECT_EQ(keywordLines(*lines), keywordLines(box)) << text.substr(0, 40) << piece;
            // Nothing after the last keyword is held.
            std::int64_t lastKeyword = 0;
            for (std::int64_t i = 0; i < box.lineCount(); ++i) {
                if (!plovera::isBlankKeyword(box.line(i)))
                    lastKeyword = i + 1;
            }
            EXPECT_EQ(lines->lineCount(), lastKeyword + 1);
        }
    }
}

TEST(KeywordStream, LinesAreReadInAnyOrder)
{
    const auto lines = streamed("a\nbb\n\nccc\nd", false, 3);
    const std::vector<std::string> expected { "a", "bb", "", "ccc", "d", "" };
    ASSERT_EQ(lines->lineCount(), 6);
    for (const std::int64_t k : { 5, 3, 0, 4, 1, 1, 2, 0, 5 })
        EXPECT_EQ(plovera::keywordLine(*lines, k + 1), expected[static_cast<std::size_t>(k)]);
}

struct LimitCase {
    const char* name;
    std::string text;
    std::int64_t maxLines;
    std::size_t maxBytes;
    KeywordStream::Refusal refusal;
    // Clean-up leaves few enough keywords to fit.
    bool cleanUpKeepsFewer = false;
};

const LimitCase kLimits[] = {
    { "AtTheLimit", "a\nb\nc\n", 3, 100, KeywordStream::Refusal::None },
    { "BlankLinesBeyondTheLimit", "a\nb\nc\n\n \t\n\0\0\n"s, 3, 100, KeywordStream::Refusal::None },
    { "KeywordBeyondTheLimit", "a\nb\nc\n\nd", 3, 100, KeywordStream::Refusal::TooManyKeywords },
    // With clean-up the limit holds for the keywords that remain: one here.
    { "RepeatedKeywordBeyondTheLimit", "a\na\na\na\n", 3, 100,
        KeywordStream::Refusal::TooManyKeywords, true },
    { "BytesAtTheLimit", "abcd\n", 3, 5, KeywordStream::Refusal::None },
    { "BytesBeyondTheLimit", "abcd\n\n", 3, 5, KeywordStream::Refusal::TooLarge },
    { "BlankBytesBeyondTheLimit", std::string(4000, '\0'), 3, 3999,
        KeywordStream::Refusal::TooLarge },
};

class Limits : public testing::TestWithParam<LimitCase> { };

TEST_P(Limits, RefusedAsSoonAsTheInputCannotFit)
{
    const LimitCase& c = GetParam();
    for (const bool cleanUp : { true, false }) {
        for (const std::size_t piece : kPieces) {
            KeywordStream stream(cleanUp, c.maxLines, c.maxBytes);
            bool taken = true;
            std::size_t at = 0;
            for (; taken && at < c.text.size(); at += piece)
                taken = stream.feed(std::string_view(c.text).substr(at, piece));
            if (taken)
                taken = stream.finish();
            const auto refusal
                = cleanUp && c.cleanUpKeepsFewer ? KeywordStream::Refusal::None : c.refusal;
            EXPECT_EQ(stream.refusal(), refusal) << cleanUp << " " << piece;
            EXPECT_EQ(taken, refusal == KeywordStream::Refusal::None);
            if (!taken && piece == 1 && refusal == KeywordStream::Refusal::TooManyKeywords) {
                // Refused at the line that proves it, not at the end of the input.
                EXPECT_LE(at, c.text.find_last_not_of("\n") + 2);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Input, Limits, testing::ValuesIn(kLimits),
    [](const testing::TestParamInfo<LimitCase>& c) { return std::string(c.param.name); });

TEST(KeywordStream, Utf16InputIsDecoded)
{
    const std::string text = "\xFF\xFEr\0e\0d\0\r\0\n\0r\0e\0d\0\n\0\xE9\0"s;
    for (const std::size_t piece : kPieces) {
        std::int64_t duplicates = 0;
        const auto lines = streamed(text, true, piece, &duplicates);
        EXPECT_EQ(keywordLines(*lines), (std::vector<std::string> { "red", "\xC3\xA9" }));
        EXPECT_EQ(duplicates, 1);
    }
}

struct SettingsCase {
    const char* name;
    bool fromCampaign;
    int matchTypes;
    std::int16_t perAdGroup;
    std::int64_t maxLines;
};

const SettingsCase kSettings[] = {
    { "LargestCampaign", true, 3, 2000, 1666666 },
    { "OneMatchTypeFullAdGroups", true, 1, 2000, 5000000 },
    { "OnePerAdGroup", true, 1, 1, 2500 },
    { "KeywordNaming", false, 3, 3, 2500 },
    { "NoMatchTypeMakesNoAdGroup", true, 0, 2000, plovera::kUnlimitedKeywordLines },
};

class KeywordLimit : public testing::TestWithParam<SettingsCase> { };

TEST_P(KeywordLimit, LargestCountWithinTheCampaignLimit)
{
    const SettingsCase& c = GetParam();
    plovera::WizardState state;
    plovera::setStartupLimits(state);
    state.adGroupFromCampaign = c.fromCampaign;
    state.matchTypeCount = c.matchTypes;
    state.keywordsPerAdGroup = c.perAdGroup;
    const std::int64_t max = plovera::maxKeywordLines(state);
    EXPECT_EQ(max, c.maxLines);
    if (max != plovera::kUnlimitedKeywordLines) {
        const auto campaigns = [&](std::int64_t n) {
            return plovera::campaignCountFor(state, plovera::adGroupCountFor(state, n));
        };
        EXPECT_LE(campaigns(max), state.campaignLimit);
        EXPECT_GT(campaigns(max + 1), state.campaignLimit);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, KeywordLimit, testing::ValuesIn(kSettings),
    [](const testing::TestParamInfo<SettingsCase>& c) { return std::string(c.param.name); });

} // namespace
