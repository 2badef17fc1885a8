#include "core/FieldText.h"

#include "core/TextBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool breaksAList(unsigned char byte)
{
    return byte == 0 || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f'
        || byte == '\r';
}

// Every byte value at every position of a text longer than the scan's word, so that the byte
// lands at the start, inside and at the end of a word and in the tail after the last word.
TEST(SanitizeField, RemovesExactlyTheListBreakingBytesWherever)
{
    const std::string clean = "cheap red running shoes";
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        EXPECT_EQ(plovera::isStrippedControl(static_cast<char>(byte)), breaksAList(byte))
            << "byte " << value;
        for (std::size_t at = 0; at <= clean.size(); ++at) {
            std::string text = clean;
            text.insert(at, 1, static_cast<char>(byte));
            const std::string expected = breaksAList(byte) ? clean : text;
            EXPECT_EQ(plovera::sanitizeField(text), expected) << "byte " << value << " at " << at;
            std::string inPlace = text;
            EXPECT_EQ(plovera::sanitizeFieldInPlace(inPlace), expected);
            EXPECT_EQ(inPlace, expected);
        }
    }
}

TEST(SanitizeField, RemovesRunsAndKeepsEverythingElse)
{
    EXPECT_EQ(plovera::sanitizeField(std::string("\r\n\t\0\v\f", 6)), "");
    EXPECT_EQ(plovera::sanitizeField("  a\r\n\r\nb  \x01\x08\x0E\x1F\x7F \xC3\xA9 "),
        "  ab  \x01\x08\x0E\x1F\x7F \xC3\xA9 ");
    EXPECT_EQ(plovera::sanitizeField(""), "");
}

} // namespace
