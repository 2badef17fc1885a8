#pragma once

// plovera-cli search-terms [options] REPORT...: search terms reports in, the n-gram table,
// suggested negatives and keywords out (core/searchterms/SearchTerms.h states the rules).

#include <cstddef>

namespace plovera::cli {

// The most one report may hold: a year of a large account's search terms, many times over.
inline constexpr std::size_t kMaxReportBytes = std::size_t { 2 } << 30;

// argv[0] is the command's name. Returns the exit status: 0 done, 1 an output could not be
// written, 2 the input or the options were refused (nothing written then).
int runSearchTerms(int argc, const char* const* argv);

} // namespace plovera::cli
