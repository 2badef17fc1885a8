#include "core/export/FormatDescriptor.h"

#include "core/text.h"

#include <array>
#include <stdexcept>

namespace plovera {

namespace {

// Classic is the three lists of ListBuilders.h: only its words are a format's.
constexpr FormatDescriptor kClassicFormat { ExportFormat::Classic, text::kFormatClassic,
    text::kSaveFilterName, text::kSuffixTxt, false, false, nullptr, nullptr, nullptr,
    { nullptr, false } };

// In the order of ExportFormat.
constexpr std::array<const FormatDescriptor*, kExportFormats.size()> kDescriptors { &kClassicFormat,
    &kGoogleAdsEditorFormat, &kMicrosoftAdvertisingFormat, &kMarkedKeywordsFormat };

} // namespace

const FormatDescriptor& formatDescriptor(ExportFormat format)
{
    const FormatDescriptor& descriptor = *kDescriptors.at(static_cast<std::size_t>(format));
    // The table and the enumeration are kept in one order; a slip shows at the first look-up.
    if (descriptor.format != format)
        throw std::logic_error("the format table is out of the order of ExportFormat");
    return descriptor;
}

std::vector<MatchKind> matchKindsOf(const std::vector<std::string>& captions)
{
    std::vector<MatchKind> kinds;
    for (const std::string& caption : captions) {
        if (caption == text::kMatchBroad)
            kinds.push_back(MatchKind::Broad);
        else if (caption == text::kMatchExact)
            kinds.push_back(MatchKind::Exact);
        else if (caption == text::kMatchPhrase)
            kinds.push_back(MatchKind::Phrase);
        else
            throw std::invalid_argument("unknown match type: " + caption);
    }
    return kinds;
}

std::string_view platformWord(MatchKind kind)
{
    switch (kind) {
    case MatchKind::Broad:
        return text::kMatchBroad;
    case MatchKind::Exact:
        return text::kMatchExact;
    case MatchKind::Phrase:
        return text::kMatchPhrase;
    }
    return {};
}

} // namespace plovera
