#pragma once

#include <string>

namespace plovera::cli {

// Reads a whole file, or standard input when path is "-" or empty, into out in one piece. A
// UTF-8 byte order mark at the start is dropped: editors put it there, and a paste into the
// window never carries one. False with the system's reason in error when reading fails.
bool readWholeInput(const std::string& path, std::string& out, std::string& error);

// Turns the Unicode line and paragraph separators (U+2028, U+2029) into LF. The window's
// keyword box starts a new line at them, so the command line does too.
void unicodeLineBreaksToLineFeeds(std::string& text);

// The name to use for the input in messages.
std::string inputDisplayName(const std::string& path);

} // namespace plovera::cli
