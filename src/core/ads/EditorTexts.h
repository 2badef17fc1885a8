#pragma once

// The texts of the window's responsive search ad editor. They sit beside the ads' own messages
// (core/text.h) rather than in that file so that the editor's captions can change without
// rebuilding everything that includes it.

#include <string_view>

namespace plovera::text {

inline constexpr std::string_view kRsaEditorButton = "Responsive Search Ads...";
inline constexpr std::string_view kRsaEditorButtonCount = "Responsive Search Ads ({1})...";
inline constexpr std::string_view kRsaEditorTitle = "Responsive Search Ads";
inline constexpr std::string_view kRsaEditorAdTab = "Ad &{1}";
inline constexpr std::string_view kRsaEditorHeadlines = "Headlines (3 to 15)";
inline constexpr std::string_view kRsaEditorDescriptions = "Descriptions (2 to 4)";
inline constexpr std::string_view kRsaEditorPathsAndUrl = "Display path and final URL";
inline constexpr std::string_view kRsaEditorPath1 = "Path 1:";
inline constexpr std::string_view kRsaEditorPath2 = "Path 2:";
inline constexpr std::string_view kRsaEditorFinalUrl = "Final URL:";
inline constexpr std::string_view kRsaEditorPreview = "Preview (one combination)";
inline constexpr std::string_view kRsaEditorCounter = "{1}/{2}";
inline constexpr std::string_view kRsaEditorNoPin = "Any";
inline constexpr std::string_view kRsaEditorPin = "Pin {1}";
inline constexpr std::string_view kRsaEditorPreviewJoint = " | ";
inline constexpr std::string_view kRsaEditorHint
    = "A wide character counts two. An ad left empty is not written; with no ad written, the "
      "platform files make theirs from the ads list.";

} // namespace plovera::text
