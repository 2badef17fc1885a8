#include "gui/results/ResultsPage.h"

#include "core/Messages.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/TextBox.h"

#include <QButtonGroup>
#include <QPushButton>

#include <optional>

namespace plovera::gui {

ResultsPage::ResultsPage(QWidget* parent, Dialogs& dialogs)
    : QFrame(parent)
    , m_dialogs(dialogs)
{
    setUpPage(this, "FrameStep", 2, 11655, 5775);

    const std::array<std::string_view, kListCount> captions { text::kAdGroupListOption,
        text::kKeywordListOption, text::kAdTextListOption };
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < kListCount; ++i) {
        m_options[i]
            = makeButton(this, "optResult", i, captions[i], 480 + 2040 * i, 240, 2055, 375);
        m_options[i]->setCheckable(true);
        // The chosen list must stand out at a glance, as a selected tab does.
        m_options[i]->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgb(240, 243, 248); color: rgb(27, 42, 65);"
            " border: 1px solid rgb(170, 180, 196); padding: 2px; }"
            "QPushButton:hover { background-color: rgb(226, 234, 246); }"
            "QPushButton:checked { background-color: rgb(29, 95, 196); color: white;"
            " border-color: rgb(21, 66, 150); font-weight: bold; }"));
        group->addButton(m_options[i], i);
    }
    m_options[0]->setChecked(true);

    const std::array<const char*, kListCount> boxNames { "txtAdGroupList", "txtKeywordList",
        "txtAdTextList" };
    for (int i = 0; i < kListCount; ++i) {
        m_boxes[i] = named(new TextBox(this), boxNames[i]);
        placeTw(m_boxes[i], 480, 840, 10695, 4215);
        m_boxes[i]->setVisible(i == 0);
    }

    m_export = makeButton(this, "cmdSaveFile", -1, text::kExport, 480, 5160, 1575, 375);
    m_copy = makeButton(this, "cmdCopy", -1, text::kCopy, 2160, 5160, 1575, 375);
    m_previous = makeButton(this, "cmdPrev", 1, text::kPrevious, 9600, 5160, 855, 375);
    m_close = makeButton(this, "cmdNext", 2, text::kClose, 10560, 5160, 855, 375);

    // Toggled rather than clicked, so that choosing an option from code shows its list too.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            showList(id);
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (TextBox* box = chosenBox())
            copyToClipboard(box);
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (TextBox* box = chosenBox())
            exportListToFile(box);
    });
    connect(m_previous, &QPushButton::clicked, this, &ResultsPage::previousClicked);
    connect(m_close, &QPushButton::clicked, this, &ResultsPage::closeClicked);
}

void ResultsPage::takeLists(std::array<std::string, kListCount>& lists, Progress& progress)
{
    std::int64_t total = 0;
    for (const std::string& list : lists)
        total += static_cast<std::int64_t>(list.size());
    progress.setRange(total);
    std::int64_t done = 0;
    for (int i = 0; i < kListCount; ++i) {
        std::string& list = lists[static_cast<std::size_t>(i)];
        m_boxes[i]->setUtf8Text(list, &progress);
        done += static_cast<std::int64_t>(list.size());
        std::string().swap(list);
        progress.setValue(done);
        progress.pump();
    }
}

void ResultsPage::showList(int index)
{
    if (index < 0 || index >= kListCount)
        return;
    for (int i = 0; i < kListCount; ++i)
        m_boxes[i]->setVisible(i == index);
}

TextBox* ResultsPage::chosenBox() const
{
    for (int i = 0; i < kListCount; ++i)
        if (m_options[i]->isChecked())
            return m_boxes[i];
    return nullptr;
}

void ResultsPage::copyToClipboard(TextBox* box)
{
    m_dialogs.setClipboardText(box->selectionLength() != 0 ? box->selectedText() : box->text());
}

void ResultsPage::exportListToFile(TextBox* box)
{
    const std::optional<QString> fileName = m_dialogs.saveFileName(
        this, qs(text::kSaveTitle), qs(text::kSaveFilterName), m_lastFileName);
    if (!fileName)
        return;
    m_lastFileName = *fileName;

    QString reason;
    if (!box->saveToFile(*fileName, &reason))
        m_dialogs.message(this, qs(exportFailedMessage(reason.toStdString())),
            qs(text::kErrorTitle), Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
}

void ResultsPage::setNavigationEnabled(bool enabled)
{
    m_previous->setEnabled(enabled);
    m_close->setEnabled(enabled);
}

} // namespace plovera::gui
