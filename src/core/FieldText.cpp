#include "core/FieldText.h"

#include "core/TextBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plovera {

std::string sanitizeField(std::string_view text)
{
    std::string out(text);
    sanitizeFieldInPlace(out);
    return out;
}

std::string_view sanitizeFieldInPlace(std::string& text)
{
    // Almost every keyword is clean: look first, move bytes only when there is something to do.
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* const first = begin + (findStrippedControl(begin, end) - begin);
    if (first != end)
        text.resize(
            static_cast<std::size_t>(std::remove_if(first, end, isStrippedControl) - begin));
    return text;
}

} // namespace plovera
