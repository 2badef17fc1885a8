#pragma once

#include <string>

namespace plovera {

// "major.minor.revision", each a plain decimal number.
std::string versionText();
// The window title: the product's caption followed by the version.
std::string windowTitle();

} // namespace plovera
