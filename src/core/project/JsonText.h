#pragma once

// JSON text as it was written. A project keeps the members this version does not know exactly
// as their bytes stand (a parser would turn 1e400 into an error, -0 into 0 and a 30-digit
// integer into a rounded one), and a damaged file is named by its line and column in this
// program's own words. So the text is checked here, strictly as RFC 8259 has it, by a scanner
// of our own that also hands out the members of its objects as the bytes they were written
// with; the members this version reads go on to simdjson.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::json {

enum class Fault {
    // Nothing but white space.
    Empty,
    // The text ends inside a value.
    EndsEarly,
    // A text ("...") with no closing quote.
    UnclosedText,
    // A control character (below U+0020) written as it is inside a text.
    ControlInText,
    // A backslash that starts no escape JSON has.
    BadEscape,
    // \u not followed by four hexadecimal digits.
    BadUnicodeEscape,
    // A \u escape of half of a surrogate pair without its other half.
    LoneSurrogate,
    // A number out of JSON's form (01, 1., .5, +1, 1e, 0x10).
    BadNumber,
    // Where a value must stand, something else.
    ValueExpected,
    // After a member, neither ',' nor '}'.
    CommaOrBrace,
    // After an item of a list, neither ',' nor ']'.
    CommaOrBracket,
    // After a member's name, no ':'.
    Colon,
    // Where a member's name must stand, something else.
    MemberName,
    // Something after the value that is the whole text.
    Trailing,
    // Values nested more than kMaxDepth deep.
    TooDeep,
    // A byte that is not part of a UTF-8 character.
    NotUtf8,
};

// Deeper than any project goes, and well within the reader's own limit.
inline constexpr int kMaxDepth = 256;

struct Break {
    Fault fault;
    // Counted in bytes from the start of the text.
    std::size_t offset;
};

struct Member {
    // The name as the text means it, escapes undone.
    std::string name;
    // The name with its quotes and the value, exactly as written.
    std::string_view writtenName;
    std::string_view value;
    // The value's own members, where it is an object and they were asked for.
    std::vector<Member> members;
};

// Whether checkJson looks at the UTF-8 of the text, or leaves it to a reader that checks it
// anyway (simdjson does, at no extra cost).
enum class Utf8 { Check, LeftToTheReader };

// Checks that text is one JSON value with nothing but white space around it: the first fault,
// or nothing. Where the value is an object and members is given, its members are listed there,
// and for `levels` above 1 the members of those that are objects, and so on.
std::optional<Break> checkJson(std::string_view text, std::vector<Member>* members = nullptr,
    int levels = 1, Utf8 utf8 = Utf8::Check);

// The offset of the first number in checked JSON text that a reader keeping numbers in 64-bit
// integers and doubles cannot hold (an integer past 64 bits, a number past a double's range),
// or nothing.
std::optional<std::size_t> firstOutsizedNumber(std::string_view text);

// The fault in this program's words, for "damaged at line 1, column 2: ...".
std::string_view faultText(Fault fault);

} // namespace plovera::json
