#include "gui/results/ResultsPage.h"

#include "core/text.h"
#include "gui/main/controls/Controls.h"

#include <QButtonGroup>

#include <optional>

namespace plovera::gui {

namespace {
// The reason comes from Qt, so the message is put together here rather than in the core.
QString exportFailedText(const QString& reason)
{
    return qs(text::kMsgExportFailed) + reason;
}
} // namespace

ResultsPage::ResultsPage(QWidget* parent, Dialogs& dialogs)
    : QFrame(parent)
    , m_dialogs(dialogs)
{
    setUpPage(this, "FrameStep", 2, 11655, 5775);

    const std::array<std::string_view, 3> captions { text::kAdGroupListOption,
        text::kKeywordListOption, text::kAdTextListOption };
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        optResult[i]
            = makeButton(this, "optResult", i, captions[i], 480 + 2040 * i, 240, 2055, 375);
        optResult[i]->setCheckable(true);
        // The chosen list must stand out at a glance, as a selected tab does.
        optResult[i]->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgb(240, 243, 248); color: rgb(27, 42, 65);"
            " border: 1px solid rgb(170, 180, 196); padding: 2px; }"
            "QPushButton:hover { background-color: rgb(226, 234, 246); }"
            "QPushButton:checked { background-color: rgb(29, 95, 196); color: white;"
            " border-color: rgb(21, 66, 150); font-weight: bold; }"));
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

    // Toggled rather than clicked, so that choosing an option from code shows its list too.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            optResult_Click(id);
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdSaveFile, &QPushButton::clicked, this, [this] { cmdSaveFile_Click(); });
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

void ResultsPage::optResult_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    for (int i = 0; i < 3; ++i)
        resultBox(i)->setVisible(i == Index);
}

TextBox* ResultsPage::chosenBox() const
{
    for (int i = 0; i < 3; ++i)
        if (optResult[i]->isChecked())
            return resultBox(i);
    return nullptr;
}

void ResultsPage::cmdCopy_Click()
{
    if (TextBox* box = chosenBox())
        copyToClipboard(box);
}

void ResultsPage::cmdSaveFile_Click()
{
    if (TextBox* box = chosenBox())
        exportListToFile(box);
}

void ResultsPage::copyToClipboard(TextBox* xBox)
{
    m_dialogs.setClipboardText(xBox->selectionLength() != 0 ? xBox->selectedText() : xBox->text());
}

void ResultsPage::exportListToFile(TextBox* xBox)
{
    const std::optional<QString> fileName = m_dialogs.saveFileName(
        this, qs(text::kSaveTitle), qs(text::kSaveFilterName), m_lastFileName);
    if (!fileName)
        return;
    m_lastFileName = *fileName;

    QString reason;
    if (!xBox->saveToFile(*fileName, &reason))
        m_dialogs.message(this, exportFailedText(reason), qs(text::kErrorTitle),
            Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
}

} // namespace plovera::gui
