#include "results/ResultsPage.h"

#include "main/controls/Controls.h"
#include "text.h"

#include <QButtonGroup>

namespace plovera::gui {

ResultsPage::ResultsPage(QWidget* parent)
    : QFrame(parent)
{
    setUpPage(this, "FrameStep", 2, 11655, 5775);

    const std::array<std::string_view, 3> captions { text::kAdGroupListOption,
        text::kKeywordListOption, text::kAdTextListOption };
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        optResult[i] = makeButton(this, "optResult", i, captions[i], 480 + 2040 * i, 240, 2055, 375);
        optResult[i]->setCheckable(true);
        group->addButton(optResult[i], i);
    }
    optResult[0]->setChecked(true);

    const std::array<const char*, 3> boxNames { "txtAdGroupList", "txtKeywordList",
        "txtAdTextList" };
    std::array<TextBox*, 3> boxes {};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = named(new TextBox(this), boxNames[i]);
        placeTw(boxes[i], 480, 840, 10695, 4215);
        boxes[i]->setVisible(i == 0);
    }
    txtAdGroupList = boxes[0];
    txtKeywordList = boxes[1];
    txtAdTextList = boxes[2];

    cmdSaveFile = makeButton(this, "cmdSaveFile", -1, text::kExport, 480, 5160, 1575, 375);
    cmdCopy = makeButton(this, "cmdCopy", -1, text::kCopy, 2160, 5160, 1575, 375);
    cmdPrev = makeButton(this, "cmdPrev", 1, text::kPrevious, 9600, 5160, 855, 375);
    cmdNext = makeButton(this, "cmdNext", 2, text::kClose, 10560, 5160, 855, 375);
}

TextBox* ResultsPage::resultBox(int index) const
{
    switch (index) {
    case 0:
        return txtAdGroupList;
    case 1:
        return txtKeywordList;
    case 2:
        return txtAdTextList;
    default:
        return nullptr;
    }
}

} // namespace plovera::gui
