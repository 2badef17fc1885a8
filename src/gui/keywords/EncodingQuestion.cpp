#include "gui/keywords/EncodingQuestion.h"

#include "core/text.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/Dialogs.h"

namespace plovera::gui {

const std::string& chosenFileText(QWidget* parent, Dialogs& dialogs, const KeywordFileText& read)
{
    if (read.kind != KeywordFileText::Kind::NotUtf8)
        return read.text;
    std::string question(text::kKeywordFileEncodingA);
    question += read.sampleAsIs;
    question += text::kKeywordFileEncodingB;
    question += read.sampleAsWindows1252;
    const Dialogs::Answer answer = dialogs.message(parent, qs(question),
        qs(text::kKeywordFileEncodingTitle), Dialogs::Icon::Question, Dialogs::Buttons::YesNo);
    return answer == Dialogs::Answer::Yes ? read.windows1252 : read.text;
}

} // namespace plovera::gui
