// The quality of the automatic themes against keyword lists labelled by hand: BCubed precision,
// recall and F1 of the plain "common terms" method and of each improvement, per list.
//   theme_quality data/themes/*.tsv          the figures
//   theme_quality --show FILE.tsv            the ad groups the rule makes, with the labels

#include "core/themes/Quality.h"
#include "core/themes/Themes.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keywords and labels run side by side: index i of each comes from the same line, and the keyword
// indices in the ad groups index into both.
struct LabelledList {
    std::vector<std::string> keywords;
    std::vector<std::string> labels;
};

// label<TAB>keyword per line; lines starting with '#' are comments.
LabelledList readList(const std::string& path)
{
    LabelledList list;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string line;
    // Everything before the first tab is the label, the rest of the line the keyword, so a keyword
    // may itself hold tabs; a line without a tab stops the whole run.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            throw std::runtime_error(path + ": a line without a tab: " + line);
        list.labels.push_back(line.substr(0, tab));
        list.keywords.push_back(line.substr(tab + 1));
    }
    return list;
}

// Pairs the name printed in the table with the tuning handed to groupByTheme for that row.
struct Variant {
    const char* name;
    plovera::themes::ThemeTuning tuning;
};

} // namespace

int main(int argc, char** argv)
{
    using namespace plovera::themes;
    bool show = false;
    std::vector<std::string> files;
    // "--show" anywhere among the arguments switches every file to the listing; each other
    // argument is taken as a file.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--show")
            show = true;
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty()) {
        std::cerr << "usage: theme_quality [--show] LABELLED.tsv...\n";
        // Exit status 2 for a usage mistake, 1 for a file that cannot be read or parsed, 0
        // otherwise.
        return 2;
    }
    // Each improvement alone on top of "common terms", then the rule, then the rule with each
    // of the rejected ideas.
    const Variant variants[] = {
        { "common terms", { false, false, kBroadShare, kPairMin, kPairShare, false } },
        { "+ pass over single-keyword themes",
            { false, true, kBroadShare, kPairMin, kPairShare, false } },
        { "+ side-by-side pairs", { true, false, kBroadShare, kPairMin, kPairShare, false } },
        { "+ weight by position", { false, false, kBroadShare, kPairMin, kPairShare, true } },
        { "the rule (pairs + position)", ThemeTuning() },
        { "the rule + pass over", { true, true, kBroadShare, kPairMin, kPairShare, true } },
        { "the rule, pairs from 2 keywords, 0.5", { true, false, kBroadShare, 2, 0.5, true } },
        { "the rule, pairs from 3 keywords, 0.8", { true, false, kBroadShare, 3, 0.8, true } },
        { "the rule, too broad from 0.5", { true, false, 0.5, kPairMin, kPairShare, true } },
    };
    ThemeSettings settings;
    settings.keywordsPerAdGroup = 0;
    try {
        for (const std::string& file : files) {
            const LabelledList list = readList(file);
            // Views into list.keywords, which stays alive for this iteration of the loop, so the
            // views stay valid while the groups are built.
            const std::vector<std::string_view> keywords(
                list.keywords.begin(), list.keywords.end());
            if (show) {
                // The listing calls groupByTheme without a tuning argument, unlike the rows of the
                // figures table.
                for (const ThemedAdGroup& group : groupByTheme(keywords, settings)) {
                    std::printf("%s (%zu)\n", group.name.c_str(), group.keywords.size());
                    // k is a keyword's position in the file's lines, so the same index gives both
                    // its text and its hand label.
                    for (const std::int64_t k : group.keywords)
                        std::printf("    %-40s %s\n",
                            list.keywords[static_cast<std::size_t>(k)].c_str(),
                            list.labels[static_cast<std::size_t>(k)].c_str());
                }
                // A file shown with --show prints no figures.
                continue;
            }
            std::printf("%s: %zu keywords\n", file.c_str(), list.keywords.size());
            std::printf("  %-36s %9s %6s %6s %6s\n", "method", "ad groups", "P", "R", "F1");
            for (const Variant& variant : variants) {
                const auto groups = groupByTheme(keywords, settings, variant.tuning);
                // The ad groups are compared with the hand labels keyword by keyword, through the
                // shared indices.
                const BCubed b = bcubed(groups, list.labels);
                std::printf("  %-36s %9zu %6.3f %6.3f %6.3f\n", variant.name, groups.size(),
                    b.precision, b.recall, b.f1());
            }
        }
    } catch (const std::exception& e) {
        // Files before the failing one have already printed their figures; the files after it are
        // not read.
        std::cerr << "theme_quality: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
