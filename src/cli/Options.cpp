#include "cli/Options.h"

#include "core/Title.h"
#include "core/text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace plovera::cli {

namespace {

constexpr const char* kDescription
    = "Turns a keyword list, campaign settings and text ads into the three tab-separated\n"
      "bulk-import lists of a search advertising campaign: ad groups, keywords and ad texts.";

constexpr const char* kFooter
    = R"(Keywords: one per line, from FILE or standard input; lines may end in CR LF, LF or CR.
Ads file: tab-separated, no header line, one ad per line with five fields: headline,
  description 1, description 2, display URL, destination URL. Empty lines are skipped.
  Texts longer than the window's editors allow are cut to 25, 35, 35, 256 and 1024
  characters; spaces around each text are removed.
Lists: UTF-8, fields separated by TAB, every line ending in CR LF, no header.

Exit status: 0 done; 1 a list could not be generated or written (existing files are left
  as they were); 2 the input or the settings were refused (the message says why).

Example:
  plovera-cli --ads examples/ads.tsv --output-dir out examples/keywords.txt)";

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

// One character (a single UTF-8 code point) that cannot be mistaken for a digit, a sign or a
// field or line break.
std::string checkDecimalSeparator(const std::string& text)
{
    const auto lead = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const bool oneCodePoint = !text.empty() && text.size() == length
        && std::all_of(text.begin() + 1, text.end(),
            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
    if (!oneCodePoint
        || (lead < 0x80
            && (std::isdigit(lead) || lead < 0x20 || lead == 0x7F || lead == '-' || lead == '+')))
        return "the decimal separator must be one character, not a digit, sign or control "
               "character";
    return {};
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
           "Ad groups named after the campaign (numbered) or each after its keyword")
        ->type_name("campaign|keyword")
        ->check(CLI::IsMember({ "campaign", "keyword" }).description(""))
        ->capture_default_str();
    app.add_option("--keywords-per-ad-group", options.settings.keywordsPerAdGroupText,
           "Keyword entries per ad group, 1 to 2000 (keyword naming: 3)")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--max-cpc", options.settings.cpcText, "Maximum cost per click")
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
    app.add_option("--ads", options.adsPath, "Ads file, see below (at least one ad is needed)")
        ->type_name("FILE");
    app.add_option(
           "--output-dir", options.outputDir, "Write adgroups.txt, keywords.txt, adtexts.txt there")
        ->type_name("DIR");
    std::string listName;
    app.add_option("--list", listName, "Write one list to standard output")
        ->type_name("adgroups|keywords|adtexts")
        ->check(CLI::IsMember({ "adgroups", "keywords", "adtexts" }).description(""));

    try {
        app.parse(argc, argv);
        if (const std::string bad = parseMatchTypes(matchText, options.settings.matchTypeChecked);
            !bad.empty())
            throw CLI::ValidationError("--match", bad);
        if (const std::string bad = checkDecimalSeparator(options.settings.decimalSeparator);
            !bad.empty())
            throw CLI::ValidationError("--decimal-separator", bad);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return ParsedCommandLine { std::nullopt, status == 0 ? kExitOk : kExitBadInput };
    }

    const auto isStdin = [](const std::string& path) { return path.empty() || path == "-"; };
    if (options.adsPath == "-" && isStdin(options.keywordsPath)) {
        std::cerr << text::kCliBothFromStdin << '\n';
        return ParsedCommandLine { std::nullopt, kExitBadInput };
    }
    if (options.outputDir.empty() && listName.empty()) {
        std::cerr << text::kCliNothingToDo << '\n';
        return ParsedCommandLine { std::nullopt, kExitBadInput };
    }
    options.settings.adGroupFromCampaign = naming == "campaign";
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
