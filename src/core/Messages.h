#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plovera {

// How a message quotes an entry the person gave (a keyword, an ad text, a negative, a theme, a
// line of a file, an amount): at most the first kQuotedCharacters characters, then "…" when
// there were more, so that one huge entry never makes a huge message. Nothing in it is hidden or
// acts on the screen: a control character (C0, DEL, C1, the line and paragraph separators) is
// shown as its code point, "<U+0009>", a byte that is not UTF-8 as "<0xE9>". Reads no further
// into the entry than it shows.
inline constexpr std::size_t kQuotedCharacters = 80;
std::string quotedEntry(std::string_view entry);
// A message pattern with {1}, {2}, ... replaced by the values in order, each as quotedEntry()
// shows it: for the patterns whose values are entries (and numbers), never for one whose value
// is a sentence of its own.
std::string fillQuoted(std::string_view pattern, std::initializer_list<std::string_view> values);

// What went wrong, in words for the person at the window ("not enough memory" rather than
// the name of an exception type).
std::string failureReason(const std::exception& error);

// "The lists could not be generated: " and the reason.
std::string generationFailedMessage(const std::exception& error);

// "The list could not be saved: " and the reason the system gave.
std::string exportFailedMessage(std::string_view reason);

// "The file could not be saved: " and the reason, for an export that is not a list.
std::string fileNotSavedMessage(std::string_view reason);

// "Nothing can be saved in this folder, ...: " and the folder.
std::string folderNotWritableMessage(std::string_view folder);

// The status line after a copy: "Copied 84 lines" ("Copied 1 line").
std::string copiedLinesMessage(std::int64_t lines);

// After a platform file: how many keywords were written once because another of their ad group
// and match type differed from them only in capitals (the window's status line, the command
// line's standard error). Only for a count above 0.
std::string caseMergedMessage(std::int64_t merged);

// The status line after an export: "Saved 84 lines to " and the file.
std::string savedLinesMessage(std::int64_t lines, std::string_view file);

// The status line when a paste into the campaign name was cut at the box's limit.
std::string campaignNameCutMessage(std::int64_t limit);

// The question that offers a recovery copy back: the project's file name (empty for one never
// saved), its campaign name, and when it last changed, in seconds since 1970 (written in local
// time, to the minute).
std::string recoveryQuestion(
    std::string_view projectName, std::string_view campaignName, std::int64_t changedAt);

} // namespace plovera
