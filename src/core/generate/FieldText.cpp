#include "generate/FieldText.h"

#include <algorithm>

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
    const auto first = std::find_if(text.begin(), text.end(), isForbiddenFieldByte);
    if (first != text.end())
        text.erase(std::remove_if(first, text.end(), isForbiddenFieldByte), text.end());
    return text;
}

} // namespace plovera
