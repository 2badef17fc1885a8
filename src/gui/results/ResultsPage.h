#pragma once

#include "main/controls/TextBox.h"

#include <QFrame>
#include <QPushButton>

#include <array>

namespace plovera::gui {

// Step 3, "Finish !": the three lists, one shown at a time, to copy or export.
class ResultsPage : public QFrame {
    Q_OBJECT
public:
    explicit ResultsPage(QWidget* parent);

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
};

} // namespace plovera::gui
