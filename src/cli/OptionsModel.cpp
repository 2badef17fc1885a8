#include "cli/OptionsModel.h"

#include <utility>

namespace plovera::cli {

CampaignModel modelOf(const CliOptions& options, OptionInputs inputs)
{
    CampaignModel model = options.project ? *options.project : CampaignModel();
    model.setSettings(options.settings);

    ThemeSettings themes = model.themes();
    themes.language = options.themeChoices.language;
    themes.unthemed = options.themeChoices.unthemed;
    if (inputs.themesText)
        themes.themesText = std::move(*inputs.themesText);
    else if (options.mixer && options.mixer->groupBySlot > 0 && options.projectThemesText)
        themes.themesText = *options.projectThemesText;
    model.setThemes(std::move(themes));

    if (inputs.ads)
        model.setAds(std::move(*inputs.ads));
    if (inputs.responsiveAdLines)
        model.setResponsiveAdLines(std::move(*inputs.responsiveAdLines));
    if (inputs.negativesText)
        model.setNegativesText(std::move(*inputs.negativesText));
    model.setCrossNegatives(options.exportOptions.crossNegatives);
    if (inputs.keywordText)
        model.setKeywordText(std::move(*inputs.keywordText));
    // Mixed keywords are kept as their lists: the project mixes them again when it is run.
    if (options.mixer) {
        model.setMixer(*options.mixer);
        model.setKeywordText({});
    }

    ExportChoices choices = model.exportChoices();
    choices.format = options.format;
    choices.dailyBudgetText = options.exportOptions.dailyBudgetText;
    choices.withoutAds = options.exportOptions.withoutAds;
    choices.allowNegativeConflicts = options.allowNegativeConflicts;
    choices.broadNegativesAsPhrase = options.exportOptions.broadNegativesAsPhrase;
    choices.euPoliticalAds = options.exportOptions.euPoliticalAds;
    choices.listToStdout = options.listToStdout;
    model.setExportChoices(std::move(choices));
    if (options.format == ExportFormat::Classic)
        model.setLastExportFileName(options.outputDir);
    else
        model.setLastExportFileName(options.outputPath == "-" ? std::string() : options.outputPath);
    return model;
}

std::string themesTextOf(std::string_view fileText)
{
    if (fileText.substr(0, 3) == "\xEF\xBB\xBF")
        fileText.remove_prefix(3);
    return std::string(fileText);
}

} // namespace plovera::cli
