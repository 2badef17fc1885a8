#include "core/keywords/TextDecoding.h"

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
