#pragma once

#include <string>
#include <string_view>

namespace plovera {

// "major.minor.revision", each a plain decimal number.
std::string versionText();
// The window title: the product's caption followed by the version.
std::string windowTitle();
// The window title with a project: its name (the untitled one's word when it has none) and
// the mark of unsaved changes before it. Without a name or changes, windowTitle().
std::string projectWindowTitle(std::string_view projectName, bool modified);

} // namespace plovera
