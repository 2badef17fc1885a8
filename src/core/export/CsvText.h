#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plovera {

// Appends one CSV field as RFC 4180 writes it: in double quotes, with each quote doubled, when
// it holds a comma, a quote, a CR or an LF, so that no text can break its row. A field that
// starts or ends with a space is quoted too, since some readers trim unquoted fields.
void appendCsvField(std::string& out, std::string_view field);

// Appends text as a JSON string: in double quotes, with the quote, the backslash and the
// control characters below U+0020 escaped. Other bytes, UTF-8 included, are copied.
void appendJsonString(std::string& out, std::string_view text);

// How the platforms count the length of a text: characters (code points) of UTF-8, where each
// byte that does not start a valid sequence counts as one.
std::size_t countCharacters(std::string_view utf8);

// The same count with each wide character (Unicode's East Asian Wide and Fullwidth: CJK
// ideographs, kana, hangul, fullwidth forms; and emoji in their picture form, flags' regional
// indicators included) counting as two, as the platforms count headlines, descriptions and
// display paths.
std::size_t countWidth(std::string_view utf8);

// The longest start of the text whose width is at most maxWidth; never cuts a sequence.
std::string_view cutToWidth(std::string_view utf8, std::size_t maxWidth);

// Words separated by runs of white space (any character of Unicode's White_Space, as the
// platforms part words; negatives::isWordSeparator).
std::size_t countWords(std::string_view text);

// Appends the text with each character in its simple case folding (ICU's u_foldCase: "Nike" and
// "NIKE" both "nike", while "Straße" stays apart from "strasse"), the form in which two keywords
// that differ only in capitals are equal. Bytes that are not UTF-8 are copied as they are.
void appendSimpleCaseFold(std::string& out, std::string_view utf8);

} // namespace plovera
