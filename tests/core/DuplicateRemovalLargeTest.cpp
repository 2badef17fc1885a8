// Duplicate removal on lists large and repetitive enough to fill its lookup table, crowd its
// probes and wrap them around the table's end, checked against the plain rule: keep a line
// when no earlier line has the same cleanKeyword text.

#include "core/keywords/DuplicateRemoval.h"

#include "core/Progress.h"
#include "core/keywords/Keywords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using plovera::KeywordLines;
using plovera::StringKeywordLines;

// The same lines as a StringKeywordLines, but read one copy at a time as the window's box
// gives them.
class CopyingKeywordLines final : public KeywordLines {
public:
    explicit CopyingKeywordLines(const StringKeywordLines& lines)
        : m_lines(lines)
    {
    }
    std::int64_t lineCount() const override { return m_lines.lineCount(); }
    void readLine(std::int64_t index, std::string& out) const override
    {
        m_lines.readLine(index, out);
    }

private:
    const StringKeywordLines& m_lines;
};

// Lines drawn from a small vocabulary so that most repeat, some only after cleaning: stray
// spaces and controls around and inside them, empty and blank lines, lines that differ in
// case or in one trailing byte, lengths around the eight-byte steps of the scans.
std::string repetitiveList(int lines, std::uint64_t seed)
{
    static constexpr const char* kParts[]
        = { "a", "shoe", "Shoe", "shoes", "red shoes", "red  shoes", "running shoes for men",
              "running shoes for me", "12345678", "123456789", "" };
    static constexpr std::string_view kAround[] = { "", " ", "\t", "  \v", "\f ", "\x01",
        std::string_view("\0", 1), std::string_view(" \0\r", 3) };
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += kAround[next() % std::size(kAround)];
        text += kParts[next() % std::size(kParts)];
        if (next() % 8 == 0)
            text += "\t";
        if (next() % 3 == 0)
            text += std::to_string(next() % 2000);
        text += kAround[next() % 4];
        text += (i % 7 == 0) ? "\r" : "\r\n";
    }
    return text;
}

struct Expected {
    std::string kept;
    std::int64_t duplicates = 0;
    std::int64_t keptLines = 0;
};

Expected byThePlainRule(const KeywordLines& box)
{
    Expected out;
    std::unordered_set<std::string> seen;
    for (std::int64_t i = 1; i <= box.lineCount(); ++i) {
        const std::string keyword = plovera::cleanKeyword(plovera::keywordLine(box, i));
        if (keyword.empty())
            continue;
        if (!seen.insert(keyword).second) {
            ++out.duplicates;
            continue;
        }
        out.kept += keyword + "\r\n";
        ++out.keptLines;
    }
    return out;
}

TEST(DuplicateRemovalLargeTest, KeepsWhatThePlainRuleKeeps)
{
    for (const int lines : { 1, 9, 100, 5000, 60000 }) {
        const StringKeywordLines inMemory(repetitiveList(lines, static_cast<std::uint64_t>(lines)));
        const CopyingKeywordLines copying(inMemory);
        const Expected expected = byThePlainRule(inMemory);
        const std::vector<const KeywordLines*> boxes { &inMemory, &copying };
        for (const KeywordLines* box : boxes) {
            SCOPED_TRACE(std::to_string(lines) + " lines, "
                + (box == &inMemory ? "in memory" : "copied line by line"));
            plovera::NoProgress progress;
            std::int64_t reported = 0;
            const auto result = plovera::removeDuplicateKeywords(
                *box, progress, [&](std::int64_t n) { EXPECT_EQ(n, ++reported); });
            EXPECT_EQ(result.keptText, expected.kept);
            EXPECT_EQ(result.duplicates, expected.duplicates);
            EXPECT_EQ(reported, expected.duplicates);
            EXPECT_EQ(result.keptLines, expected.keptLines);
        }
    }
}

} // namespace
