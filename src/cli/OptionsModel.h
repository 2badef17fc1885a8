#pragma once

// The campaign model (core/campaign/CampaignModel.h) the options describe: the settings as
// typed, the theme choices, the export choices and where the output goes, over the project
// read by --project where there is one, with the texts of the files the options name. Both
// uses of the options go through it: the run is built from it (CampaignRun takes a model),
// and --save-project writes it. The files themselves are read by the caller, each at the
// point of the run where its faults are to be reported.

#include "cli/CliOptions.h"
#include "core/campaign/Ads.h"
#include "core/campaign/CampaignModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::cli {

// What was read from the files the options name, in the model's form. Each one left empty
// keeps the project's (or the start value when there is no project).
struct OptionInputs {
    std::optional<std::vector<Ad>> ads;
    std::optional<std::vector<ResponsiveAdLine>> responsiveAdLines;
    // As themesTextOf gives it.
    std::optional<std::string> themesText;
    std::optional<std::string> negativesText;
    std::optional<std::string> keywordText;
};

CampaignModel modelOf(const CliOptions& options, OptionInputs inputs);

// A themes file's text as the model holds it: the lines as they stand (a blank line is still
// a line, and a list of blank lines is still a list of chosen themes), without a byte order
// mark in front, which is not part of the first theme.
std::string themesTextOf(std::string_view fileText);

} // namespace plovera::cli
