#pragma once

#include "gui/main/controls/Dialogs.h"
#include "gui/main/controls/TextBox.h"

#include <QFrame>
#include <QPushButton>
#include <QString>

#include <array>

namespace plovera::gui {

// Step 3, "Finish !": the three lists, one shown at a time, to copy or export.
class ResultsPage : public QFrame {
    Q_OBJECT
public:
    ResultsPage(QWidget* parent, Dialogs& dialogs);

    // Push-button style options: 0 ad group list, 1 keyword list, 2 ad text list.
    std::array<QPushButton*, 3> optResult;
    TextBox* txtAdGroupList;
    TextBox* txtKeywordList;
    TextBox* txtAdTextList;
    QPushButton* cmdSaveFile;
    QPushButton* cmdCopy;
    QPushButton* cmdPrev;
    QPushButton* cmdNext;

    // The result box that option `index` stands for.
    TextBox* resultBox(int index) const;

    // The page's handlers; the buttons are wired to them.
    // Shows the box of option `Index` and hides the other two; any other index is ignored.
    void optResult_Click(int Index);
    void cmdCopy_Click();
    void cmdSaveFile_Click();
    // The selection when there is one, else the whole list, as plain text.
    void copyToClipboard(TextBox* xBox);
    // Asks for a file name and writes the whole list there. A failed write is reported and
    // leaves any file of that name as it was.
    void exportListToFile(TextBox* xBox);

private:
    // The box of the first chosen option, or none when no option is chosen.
    TextBox* chosenBox() const;

    Dialogs& m_dialogs;
    // The save dialog offers the name it returned last; it is never cleared.
    QString m_lastFileName;
};

} // namespace plovera::gui
