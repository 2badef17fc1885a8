#pragma once

// The command line and the project file (.plovera): --project reads one in place of the
// options, keyword file and ads file it holds; --save-project writes the one the options and
// inputs describe. A project saved from a command line and run again gives the same bytes as
// that command line, because what the run reads comes out of the project as it went in: the
// settings as given, the ads as the ads file gave them, the keyword lines as decoded from the
// keyword input.

#include "cli/CliOptions.h"
#include "core/ads/ResponsiveAd.h"
#include "core/campaign/CampaignModel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plovera {
class KeywordStream;
class KeywordLines;
} // namespace plovera

namespace plovera::cli {

// Reads the project at path into model. On failure the message to report, with the
// program's name in front.
std::optional<std::string> readProjectFile(const std::string& path, CampaignModel& model);

// Hands the project's keyword lines to stream as the keyword input would be, with afterBlock
// after each block taken, stopping as soon as the stream refuses them.
void feedProjectKeywords(
    const KeywordLines& lines, KeywordStream& stream, const std::function<void()>& afterBlock = {});

// The project the options describe: the project read by --project (with what the command line
// has no option for, and what a newer version wrote), the options over it, the keywords and
// ads of the files named. Written atomically to options.saveProjectPath; the exit status.
int saveProject(const CliOptions& options);

} // namespace plovera::cli
