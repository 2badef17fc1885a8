#include "core/keywords/KeywordFile.h"

#include "core/keywords/TextDecoding.h"

namespace plovera {

std::optional<std::string> keywordFileText(std::string_view bytes)
{
    std::string text = decodeText(bytes);
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

} // namespace plovera
