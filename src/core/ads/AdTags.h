#pragma once

// The tags in an ad text, as the editor reads them: "{A.B.C:text}" or "{A.B.C}", where A.B.C
// is one or more identifiers (ASCII letters, digits and underscores, starting with a letter)
// joined by '.', and text, the default, runs to the next '}'
// (https://support.google.com/google-ads/editor/answer/71804). Anything else in braces is
// plain text. Used by the checks and the per-group filling alike, so both read a text the
// same way.

#include <cstddef>
#include <optional>
#include <string_view>

namespace plovera::ads {

enum class TagKind {
    // {group} / {group:default}: the ad group's name as it stands.
    Group,
    // {Group} / {Group:default}: the name with each word capitalised.
    GroupCapitalised,
    // "group" in another capitalisation ({GROUP}): not ours and not the platforms', refused.
    GroupMisspelt,
    // Keyword insertion, {KeyWord:default} in any capitalisation: the platforms' own.
    Keyword,
    // Any other tag ({param1:5}, {CUSTOMIZER.Price:10}, {lpurl}): the platforms' own.
    Other,
};

struct Tag {
    std::size_t begin = 0; // the '{'
    std::size_t end = 0; // one past the '}'
    TagKind kind = TagKind::Other;
    std::string_view name;
    std::optional<std::string_view> defaultText;
};

// The first tag at or after position from, or nothing.
std::optional<Tag> findTag(std::string_view text, std::size_t from);

inline bool isGroupTag(TagKind kind)
{
    return kind == TagKind::Group || kind == TagKind::GroupCapitalised;
}

} // namespace plovera::ads
