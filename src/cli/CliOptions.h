#pragma once

#include "core/campaign/Ads.h"
#include "core/campaign/CampaignModel.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plovera::cli {

// What the command line was asked to do. The settings are kept as the texts the user gave, so
// that they go through exactly the reading and the checks of the window's step 1 boxes: the
// run reads them from the model the options fill (cli/OptionsModel.h).
struct CliOptions {
    // Keyword file; "-" or empty reads standard input.
    std::string keywordsPath;
    StepSettings settings;
    // Ads file; empty when none was given.
    std::string adsPath;
    // Responsive search ads as written (--rsa, core/ads/RsaText.h); empty when none was given.
    // The platform files take their ads from it instead of from the ads file.
    std::string rsaPath;
    // Theme naming: the chosen themes' file; empty when none was given.
    std::string themesPath;
    ExportFormat format = ExportFormat::Classic;
    // Classic: the folder of the three lists, and/or the one list for standard output.
    std::string outputDir;
    std::optional<ListKind> listToStdout;
    // A one-file format: its file; empty or "-" writes standard output.
    std::string outputPath;
    // A one-file format: the daily budget as given, and whether the ads are left out.
    ExportOptions exportOptions;
    // A one-file format: the negatives file (empty when none), read into
    // exportOptions.negatives, and whether its conflicts with the keywords are let through.
    std::string negativesPath;
    bool allowNegativeConflicts = false;
    // Theme naming's language and leftovers as given (the chosen themes come from themesPath
    // or the project), kept for --save-project also when the naming is another.
    ThemeSettings themeChoices;

    // --project: the file, and what it holds. The options above were filled from it where the
    // command line gave none; the keywords and the ads come from it unless a file was named.
    std::string projectPath;
    std::shared_ptr<const CampaignModel> project;
    bool keywordsFromProject = false;
    bool adsFromProject = false;
    // Where the command line named no file of its own: the texts the project holds in place of
    // the negatives file (one-file formats only), the themes file and the --rsa file, in those
    // files' forms, so that they are read exactly as the files would be.
    std::optional<std::string> projectNegativesText;
    std::optional<std::string> projectThemesText;
    std::optional<std::string> projectRsaText;
    // Keywords mixed from lists in place of the keyword file: the lists of --mix (their files
    // in mixPaths) or of a project that holds no keywords, with --permutations and
    // --group-by-slot (cli/MixOptions.h).
    std::optional<MixerLists> mixer;
    std::vector<std::string> mixPaths;
    // --save-project: the project the options describe is written there, and nothing else.
    std::string saveProjectPath;
};

} // namespace plovera::cli
