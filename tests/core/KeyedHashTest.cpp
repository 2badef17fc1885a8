// The duplicate tables' keyed hash: SipHash as its reference computes it, a key of the run's
// own, lines made to collide in the former unkeyed hash spread over the table, and both
// duplicate passes still finding every repeat on random and on such colliding input.

#include "core/Progress.h"
#include "core/TextBytes.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeptLineTable.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/KeywordStream.h"
#include "core/keywords/Keywords.h"

#include "CollidingLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The reference's test key 00 01 .. 0F and messages 00 01 .. (n - 1).
std::string countingBytes(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text.push_back(static_cast<char>(i));
    return text;
}

TEST(KeyedHash, SipHash24MatchesTheReferenceVectors)
{
    const plovera::HashKey key { 0x0706050403020100ULL, 0x0F0E0D0C0B0A0908ULL };
    struct Vector {
        std::size_t length;
        std::uint64_t hash;
    };
    // The paper's worked example (15 bytes) and the reference's first vector (no bytes).
    for (const Vector v :
        { Vector { 0, 0x726FDB47DD0E0E31ULL }, Vector { 15, 0xA129CA6149BE45E5ULL } })
        EXPECT_EQ((plovera::sipHash<2, 4>(countingBytes(v.length), key)), v.hash) << v.length;
}

TEST(KeyedHash, DependsOnTheKeyAndEveryByte)
{
    const plovera::HashKey key = plovera::runHashKey();
    const plovera::HashKey other { key.k0 ^ 1, key.k1 };
    const std::string text = "red running shoes for women";
    EXPECT_NE(plovera::hashText(text, key), plovera::hashText(text, other));
    // Lengths across the word boundary, and a change in each byte.
    std::set<std::uint64_t> seen;
    for (std::size_t n = 0; n <= text.size(); ++n)
        seen.insert(plovera::hashText(std::string_view(text).substr(0, n), key));
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] ^= 0x20;
        seen.insert(plovera::hashText(changed, key));
    }
    EXPECT_EQ(seen.size(), 2 * text.size() + 1);
}

TEST(KeyedHash, LinesMadeToCollideInTheFormerHashSpreadOverTheTable)
{
    const std::vector<std::string> lines = plovera::bench::collidingKeywords(2000);
    ASSERT_EQ(lines.size(), 2000u);
    std::set<std::uint64_t> slots;
    for (const std::string& line : lines) {
        // What the generator promises: one former hash for all of them, printable and distinct.
        EXPECT_EQ(plovera::bench::oldHashText(line), plovera::bench::oldHashText(lines.front()));
        EXPECT_TRUE(
            std::all_of(line.begin(), line.end(), [](char c) { return c > ' ' && c < 0x7F; }));
        slots.insert(plovera::hashText(line, plovera::runHashKey()) >> 48);
    }
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    // 2000 lines over 65,536 slots of a 16-bit table: nearly all apart (about 30 share one).
    EXPECT_GT(slots.size(), 1900u);
}

// What duplicate removal keeps, worked out with the standard library's own hash set.
std::vector<std::string> keptByReference(const std::vector<std::string>& lines)
{
    std::unordered_set<std::string> seen;
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        std::string cleaned = plovera::cleanKeyword(line);
        if (!cleaned.empty() && seen.insert(cleaned).second)
            kept.push_back(std::move(cleaned));
    }
    return kept;
}

std::string joined(const std::vector<std::string>& lines, const char* end)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append(end);
    return text;
}

struct FloodCase {
    const char* name;
    // Lines to draw from, and how many lines to draw (with repeats) after each one once.
    std::vector<std::string> pool;
    std::size_t repeats;
};

std::vector<std::string> randomPool(std::size_t count, std::mt19937_64& random)
{
    std::vector<std::string> pool;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line(random() % 40, ' ');
        for (char& c : line)
            c = "ab c\t"[random() % 5];
        pool.push_back(line);
    }
    return pool;
}

std::vector<std::string> collidingPool()
{
    std::vector<std::string> pool = plovera::bench::collidingKeywords(3000);
    // The same texts with a blank around them clean to the same keyword.
    for (std::size_t i = 0; i < 300; ++i)
        pool.push_back(" " + pool[i * 7] + " ");
    return pool;
}

TEST(KeyedHash, BothDuplicatePassesKeepWhatAHashSetKeeps)
{
    std::mt19937_64 random(20261213);
    const std::vector<FloodCase> cases = {
        { "random short lines, many repeats", randomPool(5000, random), 5000 },
        { "random lines, few repeats", randomPool(20000, random), 200 },
        { "colliding lines", collidingPool(), 3000 },
    };
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each line of the pool once in a shuffled order, then repeats drawn at random.
        std::vector<std::string> lines = c.pool;
        std::shuffle(lines.begin(), lines.end(), random);
        for (std::size_t i = 0; i < c.repeats; ++i)
            lines.push_back(c.pool[random() % c.pool.size()]);
        std::shuffle(
            lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2), lines.end(), random);
        const std::vector<std::string> expected = keptByReference(lines);
        std::int64_t blank = 0;
        for (const std::string& line : lines)
            blank += plovera::isBlankKeyword(line) ? 1 : 0;
        const auto expectedDuplicates = static_cast<std::int64_t>(lines.size()) - blank
            - static_cast<std::int64_t>(expected.size());

        const plovera::StringKeywordLines box(joined(lines, "\n"));
        plovera::NoProgress progress;
        const auto removed = plovera::removeDuplicateKeywords(box, progress);
        EXPECT_EQ(removed.keptText, joined(expected, "\r\n"));
        EXPECT_EQ(removed.duplicates, expectedDuplicates);

        plovera::KeywordStream stream(
            true, plovera::kUnlimitedKeywordLines, std::size_t { 1 } << 30);
        ASSERT_TRUE(stream.feed(joined(lines, "\n")));
        ASSERT_TRUE(stream.finish());
        EXPECT_EQ(stream.duplicates(), removed.duplicates);
        const auto streamed = stream.takeLines();
        ASSERT_TRUE(streamed);
        std::vector<std::string> keptLines;
        const std::int64_t count = plovera::countKeywords(*streamed);
        for (std::int64_t k = 1; k <= count; ++k)
            keptLines.push_back(plovera::keywordLine(*streamed, k));
        EXPECT_EQ(keptLines, expected);
    }
}

// Lines whose hashes share every bit the table keeps are told apart by their text alone, and
// stay found after the table grows around them: what the keyed hash makes rare, forced here.
TEST(KeptLineTable, LinesOfOneHashAreToldApartByTextAndSurviveGrowth)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back("line " + std::to_string(i));
    const std::pair<const char*, std::uint64_t (*)(std::size_t)> hashings[] = {
        { "one hash for all", [](std::size_t) -> std::uint64_t { return 0x9E3779B97F4A7C15ULL; } },
        // Different only in the low bits, where the table keeps the line's number.
        { "low bits only",
            [](std::size_t i) -> std::uint64_t { return 0xABCD000000000000ULL | i; } },
    };
    for (const auto& [name, hashOf] : hashings) {
        SCOPED_TRACE(name);
        plovera::KeptLineTable table(texts.size(), 2);
        const auto findText = [&](const std::string& text) {
            return table.find(hashOf(std::stoul(text.substr(5))),
                [&](std::size_t k) { return texts[k] == text; });
        };
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (2 * (i + 1) > table.slotCount())
                table.resize(table.slotCount() * 2);
            const auto place = findText(texts[i]);
            ASSERT_FALSE(place.found) << i;
            table.put(place, hashOf(i), i);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::size_t asked = texts.size();
            const auto place = table.find(hashOf(i), [&](std::size_t k) {
                asked = k;
                return texts[k] == texts[i];
            });
            EXPECT_TRUE(place.found) << i;
            EXPECT_EQ(asked, i);
        }
        EXPECT_FALSE(findText("line 300").found);
    }
}

} // namespace
