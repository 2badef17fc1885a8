#pragma once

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

} // namespace plovera
