#include "cli/Options.h"

#include "cli/MixOptions.h"
#include "cli/ProjectFiles.h"
#include "cli/WriteAll.h"
#include "core/Messages.h"
#include "core/Title.h"
#include "core/Utf8.h"
#include "core/campaign/CampaignModel.h"
#include "core/text.h"
#include "core/themes/ThemeGrouping.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <locale.h>
#include <unistd.h>
#include <wctype.h>

namespace plovera::cli {

namespace {

constexpr const char* kDescription
    = "Turns a keyword list, campaign settings and text ads into the three tab-separated\n"
      "bulk-import lists of a search advertising campaign: ad groups, keywords and ad texts;\n"
      "or into one file that an ad platform imports (--format).";

constexpr const char* kFooter
    = R"(Keywords: one per line, from FILE or standard input; lines may end in CR LF, LF or CR.
Ads file: tab-separated, no header line, one ad per line with five fields: headline,
  description 1, description 2, display URL, destination URL. Empty lines are skipped; a
  first line of column names is refused as a header. Texts longer than the window's editors
  allow are cut to 25, 35, 35, 256 and 1024 characters; spaces around each text are removed.
Responsive ads file (--rsa): one text per line, KIND<TAB>TEXT[<TAB>PIN], KIND one of
  headline, description, path1, path2, final-url; PIN 1-3 for a headline, 1-2 for a
  description. A second final-url line starts the next ad (at most 3); empty lines and lines
  starting with # are skipped. Texts are written as they stand, never cut: one past its limit
  (30, 90, 15, a wide character counting two) is refused with its line. {group} (also {Group},
  {group:default}) stands for each ad group's name: not with numbered ad groups.
Themes file (--ad-group-names theme): one theme per line, one or more words, in priority
  order; a keyword goes to the first theme whose every word it holds, after stemming. Without
  it the themes are found automatically. Theme naming reads every keyword before it writes.
Lists: UTF-8, fields separated by TAB, every line ending in CR LF, no header.
Formats: classic (the three lists, to --output-dir and/or --list); google-ads-editor and
  microsoft-advertising (one CSV file with campaigns, ad groups, keywords and up to three
  responsive search ads per ad group, from --rsa or made from --ads, to --output or standard
  output; they need --daily-budget; a final URL is http:// or https:// and a site's name,
  or a site's name that gets https://, and anything else is refused with its line);
  marked-keywords (one line per keyword: keyword, [keyword], "keyword"; needs no ads).
Negatives file (--negatives): one negative keyword per line, word (broad), "phrase" or
  [exact], with or without a minus in front (-word), written in every campaign; Microsoft
  Advertising takes phrase and exact only.
  A negative that blocks one of the run's own keywords stops the run (exit 2) unless
  --allow-negative-conflicts. --cross-negatives gives each ad group, as exact negatives,
  the searches other ad groups of its campaign hold as keywords.
  Nothing is written and no file replaced unless the whole export passes the checks.
Amounts (--max-cpc and --daily-budget in the platform files): digits with at most one
  decimal mark ('.' or ','), whole cents, from 0.01 to 999999999999.99, written as plain
  decimals; two marks or a group separator ("1.000,50", "12,345") are refused, not guessed.
  The classic lists write the bid in their own number format.
Outputs: a link is followed and its target replaced; a device, FIFO or /dev/stdout is
  written through, never replaced; an output that is an input is refused. Each file written
  is named on standard error. A setting a format does not use is checked and left unused;
  marked-keywords reads no ads file. Standard input ('-') feeds one input at most.

Projects: --save-project FILE writes the settings, the keywords, ads, responsive ads,
  negatives and themes as read, the format and where the output goes (as given, relative to
  the current folder) into a .plovera file, replaced whole, and nothing else. --project FILE
  runs it again; an option given beside it takes the place of the project's, a KEYWORDS file,
  --ads, --rsa, --negatives or --themes that of its keywords, ads, responsive ads, negatives
  or themes. The output a project remembers is written only inside the project's own folder
  (links followed); elsewhere give --output or --output-dir. '-' is standard output for
  --save-project and standard input for --project.

Search terms: plovera-cli search-terms --help (n-grams, negatives and keywords from a
  search terms report).

Exit status: 0 done; 1 a list could not be generated or written, or memory ran out
  (existing files are left as they were); 2 the input or the settings were refused (the
  message says why).

Examples:
  plovera-cli --ads examples/ads.tsv --output-dir out examples/keywords.txt
  plovera-cli --format google-ads-editor --daily-budget 20 --ads ads.tsv \
      --output campaign.csv keywords.txt)";

// "broad,exact,phrase" in any order and case; an empty text checks none.
std::string parseMatchTypes(const std::string& text, std::array<bool, 3>& checked)
{
    static const std::map<std::string, std::size_t> kBoxes { { "broad", 0 }, { "exact", 1 },
        { "phrase", 2 } };
    checked = { false, false, false };
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::transform(item.begin(), item.end(), item.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto box = kBoxes.find(item);
        if (box == kBoxes.end())
            return "unknown match type '" + item + "' (use broad, exact, phrase, comma-separated)";
        checked[box->second] = true;
    }
    return {};
}

// The code point of text when text is exactly one well-formed UTF-8 character.
std::optional<char32_t> singleCodePoint(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const Utf8Char c = decodeUtf8At(text, 0);
    if (!c.valid || c.length != text.size())
        return std::nullopt;
    return c.codePoint;
}

// Letters and digits of any script, by the system's Unicode tables (those of C.UTF-8, which
// do not depend on the user's locale); ASCII alone where that locale is missing.
bool isLetterOrDigit(char32_t cp)
{
    if (cp < 0x80)
        return std::isalnum(static_cast<int>(cp)) != 0;
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t {});
    return unicode && ::iswalnum_l(static_cast<wint_t>(cp), unicode);
}

// One character that cannot be mistaken for part of the number or for a field or line break.
std::string checkDecimalSeparator(const std::string& text)
{
    const auto cp = singleCodePoint(text);
    static constexpr char32_t kSigns[] = { U'+', U'-', 0x2212, 0x207A, 0x207B, 0x208A, 0x208B,
        0xFB29, 0xFE62, 0xFE63, 0xFF0B, 0xFF0D };
    const auto isSign = [](char32_t c) {
        return std::find(std::begin(kSigns), std::end(kSigns), c) != std::end(kSigns);
    };
    // C0 and C1 controls (NEL among them), DEL, and the Unicode line and paragraph separators.
    const auto isControlOrBreak = [](char32_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    };
    if (!cp || isLetterOrDigit(*cp) || isSign(*cp) || isControlOrBreak(*cp))
        return std::string(text::kCliDecimalSeparatorRule);
    return {};
}

// The message for the first two inputs that both ask for standard input, if any do.
std::optional<std::string> twoFromStandardInput(
    const CliOptions& options, bool projectGiven, bool keywordsGiven, bool keywordsMixed)
{
    std::vector<std::string_view> readers;
    if (projectGiven && options.projectPath == "-")
        readers.push_back(text::kCliStdinProject);
    if (options.adsPath == "-")
        readers.push_back(text::kCliStdinAds);
    if (options.rsaPath == "-")
        readers.push_back(text::kCliStdinRsa);
    if (options.themesPath == "-")
        readers.push_back(text::kCliStdinThemes);
    if (options.negativesPath == "-")
        readers.push_back(text::kCliStdinNegatives);
    // Without a keyword file the keywords come from standard input, unless a project holds
    // them or they are mixed from lists.
    if (!keywordsMixed && (!projectGiven || keywordsGiven)
        && (options.keywordsPath.empty() || options.keywordsPath == "-"))
        readers.push_back(text::kCliStdinKeywords);
    if (readers.size() < 2)
        return std::nullopt;
    std::string said(text::kCliProgramName);
    said += ": ";
    said += fillQuoted(text::kCliTwoFromStdin, { readers[0], readers[1] });
    return said;
}

// Whether path, once every link on it that exists is followed, names something inside folder (a
// canonical path): the folder itself where allowed, else a name under it.
bool staysInside(const std::filesystem::path& path, const std::filesystem::path& folder,
    bool folderItselfAllowed)
{
    std::error_code failed;
    const std::filesystem::path resolved
        = std::filesystem::weakly_canonical(std::filesystem::absolute(path, failed), failed);
    if (failed)
        return false;
    const std::filesystem::path relative = resolved.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return false;
    return folderItselfAllowed || relative != ".";
}

// A project is a document that people pass on: the output it remembers is written only where it
// stays inside the project's own folder, after every link is followed, so that a project
// received from someone else cannot name ~/.bashrc, a device or a link to either. The refusal
// to report, if any.
std::optional<std::string> projectOutputRefusal(const CliOptions& options)
{
    const bool classic = options.format == ExportFormat::Classic;
    const std::string& remembered = classic ? options.outputDir : options.outputPath;
    // Standard output is no file.
    if (!classic && remembered == "-")
        return std::nullopt;
    bool inside = false;
    std::error_code failed;
    if (options.projectPath != "-") {
        const std::filesystem::path folder = std::filesystem::canonical(
            std::filesystem::absolute(options.projectPath, failed).parent_path(), failed);
        if (!failed && classic) {
            inside = staysInside(remembered, folder, true);
            for (const std::string_view name :
                { text::kCliAdGroupsFile, text::kCliKeywordsFile, text::kCliAdTextsFile })
                inside = inside
                    && staysInside(std::filesystem::path(remembered) / name, folder, false);
        } else if (!failed) {
            inside = staysInside(remembered, folder, false);
        }
    }
    if (inside)
        return std::nullopt;
    std::string said(text::kCliProgramName);
    said += ": ";
    said += fillQuoted(text::kCliProjectOutputOutside,
        { remembered, classic ? "--output-dir DIR" : "--output FILE" });
    return said;
}

} // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv)
{
    CliOptions options;
    CLI::App app { kDescription, std::string(text::kCliProgramName) };
    app.set_version_flag("--version", std::string(text::kCliProgramName) + " " + versionText(),
        "Print the version and exit");
    app.footer(kFooter);

    app.add_option(
           "KEYWORDS", options.keywordsPath, "Keyword list file; '-' or none reads standard input")
        ->type_name("FILE");
    app.add_option("--campaign", options.settings.campaignText, "Campaign name")
        ->type_name("NAME")
        ->capture_default_str();
    std::string naming = "campaign";
    app.add_option("--ad-group-names", naming,
           "Ad groups named after the campaign (numbered), each after its keyword, or by theme")
        ->type_name("campaign|keyword|theme")
        ->check(CLI::IsMember({ "campaign", "keyword", "theme" }).description(""))
        ->capture_default_str();
    app.add_option("--keywords-per-ad-group", options.settings.keywordsPerAdGroupText,
           "Keyword entries per ad group, 1 to 2000 (keyword naming: 3)")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--max-cpc", options.settings.cpcText,
           "Maximum cost per click; a comma is a decimal mark too (platform files: see Amounts)")
        ->type_name("X")
        ->capture_default_str();
    std::string matchText = "broad,exact,phrase";
    app.add_option("--match", matchText, "Match types, comma-separated; '' for none")
        ->type_name("LIST")
        ->capture_default_str();
    bool keepDuplicates = false;
    app.add_flag("--keep-duplicates", keepDuplicates,
        "Keep repeated keywords (by default they are removed)");
    app.add_option(
           "--decimal-separator", options.settings.decimalSeparator, "Decimal separator of the bid")
        ->type_name("C")
        ->capture_default_str();
    app.add_option("--ads", options.adsPath,
           "Ads file, see below (at least one ad, unless the output holds no ads)")
        ->type_name("FILE");
    app.add_option("--rsa", options.rsaPath,
           "Platform files: responsive search ads as written, see below (instead of those made "
           "from --ads)")
        ->type_name("FILE");
    std::string formatName(exportFormatName(ExportFormat::Classic));
    std::vector<std::string> formatNames;
    for (const ExportFormat format : kExportFormats)
        formatNames.emplace_back(exportFormatName(format));
    app.add_option("--format", formatName, "What to write")
        ->type_name("classic|google-ads-editor|microsoft-advertising|marked-keywords")
        ->check(CLI::IsMember(formatNames).description(""))
        ->capture_default_str();
    CLI::Option* outputDir = app.add_option("--output-dir", options.outputDir,
                                    "Classic: write adgroups.txt, keywords.txt, adtexts.txt there")
                                 ->type_name("DIR");
    std::string listName;
    CLI::Option* list
        = app.add_option("--list", listName, "Classic: write one list to standard output")
              ->type_name("adgroups|keywords|adtexts")
              ->check(CLI::IsMember({ "adgroups", "keywords", "adtexts" }).description(""));
    CLI::Option* output = app.add_option("--output", options.outputPath,
                                 "Write the file of a one-file format there ('-' or none: "
                                 "standard output)")
                              ->type_name("FILE");
    std::string dailyBudget;
    CLI::Option* budget
        = app.add_option("--daily-budget", dailyBudget,
                 "Daily budget of each new campaign (platform files; no default; see Amounts)")
              ->type_name("AMOUNT");
    app.add_flag("--without-ads", options.exportOptions.withoutAds,
        "Platform files: campaigns, ad groups and keywords without the responsive search ads");
    CLI::Option* negatives = app.add_option("--negatives", options.negativesPath,
                                    "Negative keywords of every campaign, see below")
                                 ->type_name("FILE");
    CLI::Option* crossNegatives
        = app.add_flag("--cross-negatives", options.exportOptions.crossNegatives,
            "Give each ad group the other ad groups' searches as exact negatives");
    app.add_flag("--allow-negative-conflicts", options.allowNegativeConflicts,
        "Export even where a negative blocks one of the keywords");
    app.add_flag("--broad-negatives-as-phrase", options.exportOptions.broadNegativesAsPhrase,
        "Microsoft Advertising: write broad negatives as phrase negatives (it takes no broad "
        "ones)");
    std::string euPolitical;
    app.add_option("--eu-political-ads", euPolitical,
           "Whether the campaigns hold EU political advertising (your declaration; without it "
           "Google Ads Editor's column is left for the editor to ask; Microsoft Advertising "
           "takes no political campaigns)")
        ->type_name("yes|no")
        ->check(CLI::IsMember({ "yes", "no" }).description(""));

    std::string language = "English";
    app.add_option("--language", language, "Theme naming: the language of the keywords")
        ->type_name("NAME")
        ->capture_default_str();
    app.add_option("--themes", options.themesPath,
           "Theme naming: the themes to use, see below (default: automatic themes)")
        ->type_name("FILE");
    std::string unthemed(unthemedKeywordsName(UnthemedKeywords::OwnAdGroup));
    app.add_option("--unthemed", unthemed,
           "Theme naming with --themes: keywords that fit no theme go to one ad group \"Other\" "
           "or to automatic themes")
        ->type_name("own-ad-group|automatic-themes")
        ->check(CLI::IsMember(
            { std::string(unthemedKeywordsName(UnthemedKeywords::OwnAdGroup)),
                std::string(unthemedKeywordsName(UnthemedKeywords::AutomaticThemes)) })
                    .description(""))
        ->capture_default_str();

    // Whether the output is the one the project remembers, not one the person named.
    bool outputFromProject = false;
    CLI::Option* project = app.add_option("--project", options.projectPath,
                                  "Read the settings, keywords, ads and output from a project "
                                  "(.plovera); options given beside it override it")
                               ->type_name("FILE");
    MixOptionsGiven mixGiven;
    app.add_option("--mix", mixGiven.paths,
           "Instead of a keyword file: a list to mix the keywords from, a value a line (an "
           "empty first line makes it optional); 2 to 5 times, in slot order")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app.add_flag("--permutations", mixGiven.permutations, "--mix: the lists in every order too");
    app.add_option("--group-by-slot", mixGiven.groupBySlot,
           "--mix: name the ad groups after list N's lines (from 1; theme naming)")
        ->type_name("N");
    app.add_option("--save-project", options.saveProjectPath,
           "Write the project the options and inputs describe (and nothing else)")
        ->type_name("FILE");

    try {
        app.parse(argc, argv);
        // Standard input feeds one input: the first to read it would leave the next nothing,
        // and that one would then fail, or pass for empty, for a reason that is not the real
        // one. Judged before the project is read, since it may be one of them.
        if (const auto both = twoFromStandardInput(options, project->count() > 0,
                app.count("KEYWORDS") > 0, !mixGiven.paths.empty())) {
            (void)writeAll(STDERR_FILENO, *both + "\n");
            return ParsedCommandLine { std::nullopt, kExitBadInput };
        }
        if (project->count() > 0) {
            auto model = std::make_shared<CampaignModel>();
            if (const auto failure = readProjectFile(options.projectPath, *model)) {
                (void)writeAll(STDERR_FILENO, *failure + "\n");
                return ParsedCommandLine { std::nullopt, kExitBadInput };
            }
            // The project stands for the options the command line leaves out.
            const auto given = [&](const char* name) { return app.count(name) > 0; };
            const StepSettings& was = model->settings();
            const ExportChoices& exported = model->exportChoices();
            if (!given("--campaign"))
                options.settings.campaignText = was.campaignText;
            if (!given("--ad-group-names"))
                naming = std::string(adGroupNamingName(was.naming));
            const ThemeSettings& themed = model->themes();
            if (!given("--language"))
                language = themed.language;
            if (!given("--unthemed"))
                unthemed = std::string(unthemedKeywordsName(themed.unthemed));
            if (!given("--themes") && !themed.themesText.empty())
                options.projectThemesText = themed.themesText;
            if (!given("--keywords-per-ad-group"))
                options.settings.keywordsPerAdGroupText = was.keywordsPerAdGroupText;
            if (!given("--max-cpc"))
                options.settings.cpcText = was.cpcText;
            if (!given("--match")) {
                matchText.clear();
                static constexpr const char* kNames[] = { "broad", "exact", "phrase" };
                for (std::size_t i = 0; i < was.matchTypeChecked.size(); ++i) {
                    if (was.matchTypeChecked[i])
                        matchText += std::string(matchText.empty() ? "" : ",") + kNames[i];
                }
            }
            if (!given("--keep-duplicates"))
                keepDuplicates = !was.cleanUp;
            if (!given("--decimal-separator"))
                options.settings.decimalSeparator = was.decimalSeparator;
            if (!given("--format"))
                formatName = std::string(exportFormatName(exported.format));
            // Where the last export went, for the same format only.
            if (formatName == exportFormatName(exported.format)) {
                const bool classic = exported.format == ExportFormat::Classic;
                if ((classic ? !given("--output-dir") : !given("--output"))
                    && !model->lastExportFileName().empty())
                    outputFromProject = true;
                if (classic && !given("--output-dir"))
                    options.outputDir = model->lastExportFileName();
                if (classic && !given("--list") && exported.listToStdout) {
                    static constexpr const char* kLists[] = { "adgroups", "keywords", "adtexts" };
                    listName = kLists[static_cast<std::size_t>(*exported.listToStdout)];
                }
                if (!classic && !given("--output"))
                    options.outputPath = model->lastExportFileName();
            }
            if (!given("--daily-budget") && exported.dailyBudgetText)
                options.exportOptions.dailyBudgetText = exported.dailyBudgetText;
            if (!given("--without-ads"))
                options.exportOptions.withoutAds = exported.withoutAds;
            // The classic lists hold no negatives: a project's are passed over there, as a
            // window's project in that format would have them.
            if (!given("--negatives") && !model->negativesText().empty()
                && formatName != exportFormatName(ExportFormat::Classic))
                options.projectNegativesText = model->negativesText();
            if (!given("--cross-negatives"))
                options.exportOptions.crossNegatives = model->crossNegatives();
            if (!given("--allow-negative-conflicts"))
                options.allowNegativeConflicts = exported.allowNegativeConflicts;
            if (!given("--broad-negatives-as-phrase"))
                options.exportOptions.broadNegativesAsPhrase = exported.broadNegativesAsPhrase;
            if (!given("--eu-political-ads"))
                options.exportOptions.euPoliticalAds = exported.euPoliticalAds;
            if (!given("--rsa") && !model->responsiveAdLines().empty())
                options.projectRsaText = responsiveAdText(model->responsiveAdLines());
            options.keywordsFromProject = !given("KEYWORDS");
            options.adsFromProject = !given("--ads");
            options.project = std::move(model);
        }
        if (themes::languageOf(language).empty()) {
            std::string known;
            for (const std::string& name : themes::languages())
                known += (known.empty() ? "" : ", ") + name;
            throw CLI::ValidationError(
                "--language", "unknown language '" + language + "' (one of: " + known + ")");
        }
        options.themeChoices.language = themes::languageDisplayName(themes::languageOf(language));
        options.themeChoices.unthemed = *parseUnthemedKeywords(unthemed);
        if (!euPolitical.empty())
            options.exportOptions.euPoliticalAds = *parseEuPoliticalAds(euPolitical);
        if (const std::string bad = parseMatchTypes(matchText, options.settings.matchTypeChecked);
            !bad.empty())
            throw CLI::ValidationError("--match", bad);
        if (const std::string bad = checkDecimalSeparator(options.settings.decimalSeparator);
            !bad.empty())
            throw CLI::ValidationError("--decimal-separator", bad);
    } catch (const CLI::ParseError& error) {
        // --help and --version answer on standard output, and a failure to write it is a
        // failure like any other: the answer is made first and written in one go.
        std::ostringstream out;
        std::ostringstream err;
        const int status = app.exit(error, out, err);
        std::string said = err.str();
        if (const int failed = writeAll(STDOUT_FILENO, out.str()); failed != 0) {
            said += std::string(text::kCliProgramName) + ": "
                + std::string(text::kCliCannotWriteStdout) + std::strerror(failed) + "\n";
            (void)writeAll(STDERR_FILENO, said);
            return ParsedCommandLine { std::nullopt, kExitWriteFailed };
        }
        (void)writeAll(STDERR_FILENO, said);
        return ParsedCommandLine { std::nullopt, status == 0 ? kExitOk : kExitBadInput };
    }

    mixGiven.permutationsGiven = app.count("--permutations") > 0;
    mixGiven.groupBySlotGiven = app.count("--group-by-slot") > 0;
    mixGiven.keywordFileGiven = app.count("KEYWORDS") > 0;
    mixGiven.themesGiven = app.count("--themes") > 0;
    if (const auto refused = applyMixOptions(mixGiven, options, naming)) {
        (void)writeAll(STDERR_FILENO, *refused + "\n");
        return ParsedCommandLine { std::nullopt, kExitBadInput };
    }
    options.format = *parseExportFormat(formatName);
    if (budget->count() > 0)
        options.exportOptions.dailyBudgetText = dailyBudget;
    // Where the output goes is refused when the format writes elsewhere: an output the user
    // believes was written is worse than a message. A setting the format makes no use of
    // (--daily-budget, --without-ads, --ads where no ads are written, the ad group settings for
    // the marked keywords) is checked as the window checks it and otherwise left unused, so
    // that a script can switch formats without dropping harmless settings.
    const auto notForFormat = [&](std::string_view option, std::string_view why) {
        std::string said(text::kCliProgramName);
        said += ": ";
        said += option;
        said += text::kCliNotForFormat;
        said += formatName;
        said += why;
        said += '\n';
        (void)writeAll(STDERR_FILENO, said);
        return ParsedCommandLine { std::nullopt, kExitBadInput };
    };
    if (options.format == ExportFormat::Classic) {
        if (output->count() > 0)
            return notForFormat("--output", text::kCliNotForClassic);
        if (negatives->count() > 0)
            return notForFormat("--negatives", text::kCliNotForClassicNegatives);
        if (crossNegatives->count() > 0)
            return notForFormat("--cross-negatives", text::kCliNotForClassicNegatives);
    } else {
        if (outputDir->count() > 0)
            return notForFormat("--output-dir", text::kCliNotForOneFile);
        if (list->count() > 0)
            return notForFormat("--list", text::kCliNotForOneFile);
    }
    if (options.format == ExportFormat::Classic && options.outputDir.empty() && listName.empty()
        && options.saveProjectPath.empty()) {
        (void)writeAll(STDERR_FILENO, std::string(text::kCliNothingToDo) + "\n");
        return ParsedCommandLine { std::nullopt, kExitBadInput };
    }
    if (outputFromProject && options.saveProjectPath.empty()) {
        if (const auto refused = projectOutputRefusal(options)) {
            (void)writeAll(STDERR_FILENO, *refused + "\n");
            return ParsedCommandLine { std::nullopt, kExitBadInput };
        }
    }
    options.settings.naming = *parseAdGroupNaming(naming);
    options.settings.cleanUp = !keepDuplicates;
    if (listName == "adgroups")
        options.listToStdout = ListKind::AdGroups;
    else if (listName == "keywords")
        options.listToStdout = ListKind::Keywords;
    else if (listName == "adtexts")
        options.listToStdout = ListKind::AdTexts;
    return ParsedCommandLine { std::move(options), kExitOk };
}

} // namespace plovera::cli
