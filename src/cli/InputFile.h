#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plovera {
class KeywordStream;
}

namespace plovera::cli {

// Reads the keyword input (a file, or standard input when path is "-" or empty) into stream a
// block at a time, stopping as soon as the stream refuses it (stream.refusal() says why). False
// with the system's reason in error when reading fails. afterBlock, if given, is called after
// each block the stream took.
bool readKeywords(const std::string& path, KeywordStream& stream, std::string& error,
    const std::function<void()>& afterBlock = {});

// Reads a whole small input into out, decoded as the keywords are (TextDecoding.h). False with
// the system's reason in error when reading fails, or with tooLarge set when the input holds
// more than maxBytes.
bool readWholeInput(const std::string& path, std::size_t maxBytes, std::string& out,
    std::string& error, bool& tooLarge);

// The name to use for the input in messages.
std::string inputDisplayName(const std::string& path);

} // namespace plovera::cli
