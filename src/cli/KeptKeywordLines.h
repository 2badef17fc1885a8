#pragma once

#include "keywords/KeywordLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plovera::cli {

// The keyword box after duplicate removal: the kept text, whose every line is a cleaned keyword
// (which holds no CR or LF) followed by CR LF. Split the way StringKeywordLines splits it -
// the kept lines, then the empty line after the last break - but by looking only for the LF
// of each break, which the C library finds many bytes at a time.
class KeptKeywordLines final : public KeywordLines {
public:
    explicit KeptKeywordLines(std::string keptText);

    std::int64_t lineCount() const override;
    void readLine(std::int64_t index, std::string& out) const override;

private:
    std::string m_text;
    // Where every line starts; line i ends two bytes before line i + 1 starts.
    std::vector<std::size_t> m_starts;
};

} // namespace plovera::cli
