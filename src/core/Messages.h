#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace plovera {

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

// The status line after an export: "Saved 84 lines to " and the file.
std::string savedLinesMessage(std::int64_t lines, std::string_view file);

// The status line when a paste into the campaign name was cut at the box's limit.
std::string campaignNameCutMessage(std::int64_t limit);

} // namespace plovera
