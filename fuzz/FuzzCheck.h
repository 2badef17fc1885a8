#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// A broken invariant must stop the fuzzer with the input saved, whatever the build type, so
// the checks do not depend on assert().
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace plovera::fuzz {

// The lines of a list, each without its CR LF. Aborts when the list does not end in CR LF or
// holds a CR or LF anywhere but in a line end.
inline std::vector<std::string_view> splitCrLfLines(std::string_view list)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find("\r\n", start);
        FUZZ_CHECK(end != std::string_view::npos);
        const std::string_view line = list.substr(start, end - start);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

inline std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// A field text as the lists write it: without NUL, TAB, LF, VT, FF and CR.
inline std::string withoutBreakingControls(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c != '\0' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            out.push_back(c);
    }
    return out;
}

} // namespace plovera::fuzz
