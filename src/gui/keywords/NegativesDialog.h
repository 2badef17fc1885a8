#pragma once

#include "gui/main/controls/Dialogs.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

namespace plovera::gui {

class TextBox;

// "Negative keywords", opened from step 2: the campaign's negatives in the same text box as the
// keywords, their counts (the first line to mend, and the negatives a platform will refuse)
// kept current under it, a file opened into it with Ctrl+O, and the cross-group negatives check
// box. OK keeps what was typed, Cancel what was there before.
class NegativesDialog : public QDialog {
    Q_OBJECT
public:
    NegativesDialog(QWidget* parent, Dialogs& dialogs);

    // What OK last kept: the box's lines (UTF-8) and the check box.
    const std::string& negativesText() const { return m_keptText; }
    bool crossNegatives() const { return m_keptCross; }
    // What a project held, kept as if OK had been pressed on it.
    void setKept(std::string text, bool cross);

    // Shows the dialog with what was kept (not modal for the window's own loop: the page goes
    // on, and accepted() tells when OK was pressed).
    void openWithKept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // OK kept a text or a check other than the one before.
    void keptChanged();

private:
    void showCounts();
    void keep();
    void insertFile(const QString& path);

    Dialogs& m_dialogs;
    TextBox* m_box = nullptr;
    QLabel* m_counts = nullptr;
    QCheckBox* m_cross = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    std::string m_keptText;
    bool m_keptCross = false;
};

} // namespace plovera::gui
