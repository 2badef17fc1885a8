#include "core/ads/AdTags.h"

namespace plovera::ads {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isIdentifierChar(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The tag whose '{' is at text[open], or nothing when what follows is not a tag.
std::optional<Tag> tagAt(std::string_view text, std::size_t open)
{
    std::size_t i = open + 1;
    // One or more identifiers joined by '.'.
    for (;;) {
        if (i >= text.size() || !isAsciiLetter(text[i]))
            return std::nullopt;
        while (i < text.size() && isIdentifierChar(text[i]))
            ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    if (i >= text.size())
        return std::nullopt;
    Tag tag;
    tag.begin = open;
    tag.name = text.substr(open + 1, i - open - 1);
    if (text[i] == ':') {
        const std::size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || text[close] != '}')
            return std::nullopt;
        tag.defaultText = text.substr(i + 1, close - i - 1);
        i = close;
    } else if (text[i] != '}') {
        return std::nullopt;
    }
    tag.end = i + 1;
    if (tag.name == "group")
        tag.kind = TagKind::Group;
    else if (tag.name == "Group")
        tag.kind = TagKind::GroupCapitalised;
    else if (equalsIgnoringAsciiCase(tag.name, "group"))
        tag.kind = TagKind::GroupMisspelt;
    else if (equalsIgnoringAsciiCase(tag.name, "keyword"))
        tag.kind = TagKind::Keyword;
    else
        tag.kind = TagKind::Other;
    return tag;
}

} // namespace

std::optional<Tag> findTag(std::string_view text, std::size_t from)
{
    for (std::size_t open = text.find('{', from); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        if (auto tag = tagAt(text, open))
            return tag;
    }
    return std::nullopt;
}

} // namespace plovera::ads
