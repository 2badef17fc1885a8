#pragma once

// The words of a keyword or a negative as the platforms compare them: split on white space and
// case folded. Negatives match no close variants, so nothing else is done to a word: "shoes"
// stays "shoes" and never meets "shoe", and a word is only ever equal to a whole word.

#include <string>
#include <string_view>
#include <vector>

namespace plovera::negatives {

// Case folds text (ICU's full default case folding; ASCII text without a library call) into
// `folded` (replacing what it held), then replaces `words` with a view of each word of the
// folded text: the runs between white space. The views stay valid until `folded` next changes.
// Bytes that are not UTF-8 are replaced by U+FFFD before folding.
void foldedWords(std::string_view text, std::string& folded, std::vector<std::string_view>& words);

// The same as owned strings, for callers that keep the words.
std::vector<std::string> foldedWords(std::string_view text);

// text without the white space at either end.
std::string_view trimWhiteSpace(std::string_view text);

// The number of words of text as written.
std::size_t wordCount(std::string_view text);

} // namespace plovera::negatives
