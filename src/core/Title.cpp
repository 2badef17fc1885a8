#include "core/Title.h"

#include "core/Version.h"
#include "core/text.h"

namespace plovera {

std::string versionText()
{
    return std::to_string(version::kMajor) + '.' + std::to_string(version::kMinor) + '.'
        + std::to_string(version::kRevision);
}

std::string windowTitle()
{
    return std::string(text::kTitlePrefix) + versionText();
}

std::string projectWindowTitle(std::string_view projectName, bool modified)
{
    if (projectName.empty() && !modified)
        return windowTitle();
    std::string title(modified ? text::kProjectModifiedMark : std::string_view());
    title += projectName.empty() ? text::kProjectUntitled : projectName;
    title += " - ";
    title += windowTitle();
    return title;
}

} // namespace plovera
