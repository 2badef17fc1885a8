// Arbitrary bytes as a project file: either it is refused with a message (and a place, for a
// damaged file) and the model stays as it was, or what was read saves to a file that reads
// back to the same model (the members it does not know kept as the same text) and saves to the
// same bytes, whole or streamed a few bytes at a time.

#include "FuzzCheck.h"

#include "core/project/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace plovera;

namespace {

bool sameModel(const CampaignModel& a, const CampaignModel& b)
{
    return a.settings() == b.settings() && a.ads() == b.ads()
        && sameLines(*a.keywords(), *b.keywords()) && a.negativesText() == b.negativesText()
        && a.crossNegatives() == b.crossNegatives() && a.themes() == b.themes()
        && a.responsiveAdLines() == b.responsiveAdLines() && a.exportChoices() == b.exportChoices()
        && a.lastExportFileName() == b.lastExportFileName()
        && a.unknownProjectFields() == b.unknownProjectFields();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CampaignModel model;
    model.setKeywordText("earlier");
    const auto error = readProject(bytes, model);
    if (error) {
        FUZZ_CHECK(!error->message.empty());
        FUZZ_CHECK((error->line == 0) == (error->column == 0));
        FUZZ_CHECK(error->line >= 0 && error->column >= 0);
        FUZZ_CHECK(model.isModified() && model.keywordText() == "earlier");
        return 0;
    }
    FUZZ_CHECK(!model.isModified());

    const std::string saved = writeProject(model);
    CampaignModel again;
    FUZZ_CHECK(!readProject(saved, again));
    FUZZ_CHECK(sameModel(model, again));
    FUZZ_CHECK(writeProject(again) == saved);

    // Streamed through a small buffer, as the window saves, the same bytes: its slices end
    // inside escapes and between the two bytes of a line break.
    struct Gathered final : ListSink {
        std::string bytes;
        void write(std::string_view piece) override { bytes += piece; }
    } streamed;
    writeProject(model, streamed, 12 + size % 53);
    FUZZ_CHECK(streamed.bytes == saved);
    return 0;
}
