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

} // namespace plovera
