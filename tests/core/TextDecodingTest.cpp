#include "core/keywords/TextDecoding.h"
#include "core/keywords/KeywordFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct DecodingCase {
    const char* name;
    std::string bytes;
    std::string text;
};

const DecodingCase kCases[] = {
    { "PlainBytes", "red shoes\nblue", "red shoes\nblue" },
    { "Utf8MarkDropped", "\xEF\xBB\xBFred", "red" },
    { "Utf8MarkOnlyAtTheStart", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF" },
    { "InvalidUtf8PassesThrough", "\xFFz\xC3", "\xFFz\xC3" },
    { "ShortTextLikeAMark", "\xEF\xBB", "\xEF\xBB" },
    { "LoneFF", "\xFF", "\xFF" },
    { "Empty", "", "" },
    { "Utf16LittleEndian", "\xFF\xFEr\0e\0d\0\n\0\xE9\0"s, "red\n\xC3\xA9" },
    { "Utf16BigEndian", "\xFE\xFF\0r\0\xE9\x20\x28"s, "r\xC3\xA9\xE2\x80\xA8" },
    { "Utf16SurrogatePair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80" },
    { "Utf16LoneHighSurrogate", "\xFF\xFE\x3D\xD8x\0"s, "\xEF\xBF\xBDx" },
    { "Utf16LoneLowSurrogate", "\xFF\xFE\x00\xDEx\0"s, "\xEF\xBF\xBDx" },
    { "Utf16HighSurrogateAtTheEnd", "\xFF\xFEx\0\x3D\xD8"s, "x\xEF\xBF\xBD" },
    { "Utf16OddLastByte", "\xFF\xFEx\0y"s, "x\xEF\xBF\xBD" },
    { "Utf16NulKept", "\xFF\xFE\0\0a\0"s, "\0a"s },
};

class Decoding : public testing::TestWithParam<DecodingCase> { };

TEST_P(Decoding, WholeAndInEveryPairOfPiecesAlike)
{
    const DecodingCase& c = GetParam();
    EXPECT_EQ(plovera::decodeText(c.bytes), c.text);
    // A reader hands the bytes over as they come: every split point gives the same text.
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
        plovera::TextDecoder decoder;
        std::string out;
        decoder.decode(std::string_view(c.bytes).substr(0, split), out);
        decoder.decode(std::string_view(c.bytes).substr(split), out);
        decoder.finish(out);
        EXPECT_EQ(out, c.text) << "split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Decoding, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<DecodingCase>& c) { return std::string(c.param.name); });

} // namespace

namespace {

using plovera::KeywordFileText;
using Kind = KeywordFileText::Kind;

struct KeywordFileCase {
    const char* name;
    std::string bytes;
    Kind kind;
    std::string text; // NotUtf8: the Windows-1252 reading
    std::string sample1252; // NotUtf8: the first line that differs, as Windows-1252
};

const KeywordFileCase kKeywordFiles[] = {
    { "Utf8", "caf\xC3\xA9\nred", Kind::Text, "caf\xC3\xA9\nred", "" },
    { "Utf8WithMark", "\xEF\xBB\xBFred", Kind::Text, "red", "" },
    { "Utf16WithMark", "\xFF\xFEr\0e\0d\0"s, Kind::Text, "red", "" },
    { "Utf16LittleEndianWithoutMark", "r\0e\0d\0\n\0\xE9\0"s, Kind::Text, "red\n\xC3\xA9", "" },
    { "Utf16BigEndianWithoutMark", "\0r\0e\0d\0\xE9"s, Kind::Text, "red\xC3\xA9", "" },
    { "Latin1OnTheSecondLine",
        "shoes\ngr\xF6\xDF"
        "e\nred",
        Kind::NotUtf8,
        "shoes\ngr\xC3\xB6\xC3\x9F"
        "e\nred",
        "gr\xC3\xB6\xC3\x9F"
        "e" },
    { "Windows1252Marks", "\x80 5 \x93off\x94", Kind::NotUtf8,
        "\xE2\x82\xAC 5 \xE2\x80\x9Coff\xE2\x80\x9D",
        "\xE2\x82\xAC 5 \xE2\x80\x9Coff\xE2\x80\x9D" },
    { "UndefinedByteReplaced", "a\x81", Kind::NotUtf8, "a\xEF\xBF\xBD", "a\xEF\xBF\xBD" },
    { "Overlong", "\xC0\xAF", Kind::NotUtf8, "\xC3\x80\xC2\xAF", "\xC3\x80\xC2\xAF" },
    { "Picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, Kind::NotText, "", "" },
    { "Utf16HoldingNul",
        "\xFF\xFE"
        "a\0\0\0b\0"s,
        Kind::NotText, "", "" },
    { "NulPairsAreNotUtf16", "a\0\0\0"s, Kind::NotText, "", "" },
};

class KeywordFiles : public testing::TestWithParam<KeywordFileCase> { };

TEST_P(KeywordFiles, ReadAsTextOfferedAsWindows1252OrRefused)
{
    const KeywordFileCase& c = GetParam();
    const KeywordFileText file = plovera::readKeywordFile(c.bytes);
    ASSERT_EQ(file.kind, c.kind);
    if (c.kind == Kind::Text) {
        EXPECT_EQ(file.text, c.text);
    } else if (c.kind == Kind::NotUtf8) {
        // As it is, the bytes pass on unchanged for the box to show as a paste does.
        EXPECT_EQ(file.text, c.bytes);
        EXPECT_EQ(file.windows1252, c.text);
        EXPECT_TRUE(plovera::isValidUtf8(file.windows1252));
        EXPECT_EQ(file.sampleAsWindows1252, c.sample1252);
        EXPECT_TRUE(plovera::isValidUtf8(file.sampleAsIs));
        EXPECT_NE(file.sampleAsIs.find("\xEF\xBF\xBD"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, KeywordFiles, testing::ValuesIn(kKeywordFiles),
    [](const testing::TestParamInfo<KeywordFileCase>& p) { return p.param.name; });

TEST(Utf8Validity, TheValidPrefixStopsAtTheFirstFault)
{
    const std::pair<std::string, std::size_t> cases[] = {
        { "plain ascii text, longer than eight", 35 },
        { "caf\xC3\xA9", 5 },
        { "\xF0\x9F\x9A\x80!", 5 },
        { "ab\xED\xA0\x80", 2 }, // a surrogate
        { "ab\xC0\xAF", 2 }, // overlong
        { "ab\xF4\x90\x80\x80", 2 }, // past U+10FFFF
        { "abcdefgh\xC3", 8 }, // cut short
        { "\xFF", 0 },
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(plovera::validUtf8Prefix(bytes), valid) << bytes;
}

// Every code point the encoder writes decodes back whole; every other sequence of up to four
// bytes that starts with a lead byte decodes as its first byte alone and is not valid.
TEST(Utf8Validity, TheDecoderTakesBackEveryCharacterAndNothingElse)
{
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string bytes;
        plovera::appendUtf8(bytes, cp);
        const plovera::Utf8Char c = plovera::decodeUtf8At(bytes + "x", 0);
        ASSERT_TRUE(c.valid) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(c.codePoint, cp);
        ASSERT_EQ(c.length, bytes.size());
    }
    const std::string faults[] = {
        "\x80", // a continuation byte alone
        "\xC1\xBF", // overlong
        "\xE0\x9F\xBF", // overlong
        "\xED\xA0\x80", // a surrogate
        "\xF0\x8F\xBF\xBF", // overlong
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xF5\x80\x80\x80",
        "\xE2\x82", // cut short
        "\xE2\x28\xA1", // not followed by continuation bytes
    };
    for (const std::string& bytes : faults) {
        const plovera::Utf8Char c = plovera::decodeUtf8At(bytes, 0);
        EXPECT_FALSE(c.valid) << bytes;
        EXPECT_EQ(c.length, 1u) << bytes;
        EXPECT_EQ(c.codePoint, static_cast<unsigned char>(bytes[0])) << bytes;
        EXPECT_LT(plovera::validUtf8Prefix(bytes), bytes.size()) << bytes;
    }
}

} // namespace
