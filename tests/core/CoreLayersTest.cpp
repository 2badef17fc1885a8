// The core's folders form layers, and an include only ever points down or sideways within a
// layer, never up and never round in a circle: the model never reaches into what uses it. The
// graph is read from the sources themselves, so a new include that breaks the order fails here
// with the file and the line that made the edge.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top. A folder may include its own layer's folders and every layer below. "." is
// the core's own files: text, messages, byte and UTF-8 helpers.
const std::map<std::string, int> kLayerOf {
    { ".", 0 },
    { "keywords", 1 },
    { "campaign", 2 },
    { "plan", 3 },
    { "themes", 4 },
    { "negatives", 4 },
    { "ads", 4 },
    { "searchterms", 4 },
    { "assets", 4 },
    { "mix", 4 },
    { "generate", 5 },
    { "export", 5 },
    { "run", 6 },
    { "project", 6 },
};

struct Edge {
    std::string from;
    std::string to;
    // Where the include is, as "file:line".
    std::string where;
};

std::string folderOf(const fs::path& relative)
{
    const fs::path parent = relative.parent_path();
    return parent.empty() ? "." : parent.begin()->string();
}

// What `#include "core/X"` names (X), or nothing for any other line.
std::string includedCoreFile(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0)
        return {};
    const std::size_t quote = line.find_first_not_of(" \t", start + 8);
    constexpr std::string_view kCore = "\"core/";
    if (quote == std::string::npos || line.compare(quote, kCore.size(), kCore) != 0)
        return {};
    const std::size_t from = quote + kCore.size();
    const std::size_t end = line.find('"', from);
    return end == std::string::npos ? std::string() : line.substr(from, end - from);
}

std::vector<Edge> coreIncludes(const fs::path& core)
{
    std::vector<Edge> edges;
    for (const auto& entry : fs::recursive_directory_iterator(core)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const fs::path relative = fs::relative(entry.path(), core);
        const std::string from = folderOf(relative);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string included = includedCoreFile(line);
            if (included.empty())
                continue;
            const std::string to = folderOf(fs::path(included));
            if (to != from)
                edges.push_back({ from, to, relative.string() + ":" + std::to_string(number) });
        }
    }
    return edges;
}

TEST(CoreLayers, IncludesPointDownAndMakeNoCircle)
{
    const fs::path core = fs::path(PLOVERA_SOURCE_DIR) / "src" / "core";
    const std::vector<Edge> edges = coreIncludes(core);
    ASSERT_FALSE(edges.empty()) << "no includes found under " << core;

    std::map<std::string, std::set<std::string>> graph;
    for (const Edge& e : edges) {
        ASSERT_TRUE(kLayerOf.count(e.from))
            << "core/" << e.from << " has no layer; give it one here";
        ASSERT_TRUE(kLayerOf.count(e.to)) << "core/" << e.to << " has no layer; give it one here";
        EXPECT_LE(kLayerOf.at(e.to), kLayerOf.at(e.from))
            << e.where << ": core/" << e.from << " includes core/" << e.to << ", a layer above it";
        graph[e.from].insert(e.to);
    }

    // Folders of one layer may use one another, but never both ways round.
    std::map<std::string, int> state; // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : graph[folder]) {
            if (state[next] == 1) {
                std::string circle;
                for (const std::string& f : path)
                    circle += f + " -> ";
                ADD_FAILURE() << "the core's folders include one another in a circle: " << circle
                              << next;
            } else if (state[next] == 0) {
                walk(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, targets] : graph)
        if (state[folder] == 0)
            walk(folder);
}

} // namespace
