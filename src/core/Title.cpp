#include "Title.h"

#include "Version.h"
#include "text.h"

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

} // namespace plovera
