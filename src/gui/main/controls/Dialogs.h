#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace plovera::gui {

// Everything the window asks of the person or the desktop outside itself: message boxes, the
// save and open dialogs, a line of text, and the clipboard. Handed to the window so that tests can
// answer for a person.
class Dialogs {
public:
    enum class Icon { Critical, Question };
    // SaveDiscardCancel: the question before unsaved changes would be lost.
    enum class Buttons { Ok, YesNo, YesNoCancel, SaveDiscardCancel };
    enum class Answer { Ok, Yes, No, Save, Discard, Cancel };

    virtual ~Dialogs() = default;

    // A modal message box whose default button (the one Enter presses) gives onEnter, which
    // must be one of its buttons. A question whose wrong answer costs money or declares
    // something names its safe answer here (No, or Cancel), so that Enter pressed out of habit
    // never commits. Escape answers No, or Cancel where there is one.
    virtual Answer message(QWidget* parent, const QString& text, const QString& title, Icon icon,
        Buttons buttons, Answer onEnter)
        = 0;
    // The same with the button Enter has always pressed: OK, Yes, Save, or Cancel for
    // YesNoCancel, whose Yes and No are both the person's to give.
    Answer message(
        QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons);
    // A file name and the index in `filters` of the file type chosen with it.
    struct SaveChoice {
        QString fileName;
        int filter = 0;
    };

    // The save dialog with these file types, `filter` chosen, offering fileNames[filter]
    // (`fileNames` holds a name for each type). Choosing another type offers that type's name
    // while the person has not typed one of their own, and moves a typed name to the type's
    // suffix. A name typed without a suffix gets the one of the chosen type ("*.csv" gives
    // ".csv"), and the dialog asks before replacing a file under the name it returns. Returns
    // nothing when the person cancels.
    virtual std::optional<SaveChoice> saveFileName(QWidget* parent, const QString& title,
        const QStringList& filters, const QStringList& fileNames, int filter)
        = 0;
    // The open dialog for one existing file of the type `filter`. Nothing when cancelled.
    virtual std::optional<QString> openFileName(
        QWidget* parent, const QString& title, const QString& filter)
        = 0;
    // A small dialog asking for one line of text. It starts with typed: empty the first time,
    // so that nothing is assumed for the person, and what they typed before when it is asked
    // again. Nothing when cancelled.
    virtual std::optional<QString> askText(
        QWidget* parent, const QString& title, const QString& label, const QString& typed)
        = 0;
    // Puts data in place of whatever the clipboard held. The data may make its text only when
    // something pastes (a text box's clipboardData does), so a list of millions of lines is
    // never turned into one string unless it is read.
    virtual void setClipboardData(std::unique_ptr<QMimeData> data) = 0;
};

// The suffix a file dialog entry gives a name typed without one: "csv" for
// "Google Ads Editor Import (*.csv)", nothing when the entry has no single "*.suffix" pattern.
QString filterSuffix(const QString& filter);

// The real thing: QMessageBox, QFileDialog, QInputDialog and QClipboard.
class QtDialogs final : public Dialogs {
public:
    using Dialogs::message;
    Answer message(QWidget* parent, const QString& text, const QString& title, Icon icon,
        Buttons buttons, Answer onEnter) override;
    std::optional<SaveChoice> saveFileName(QWidget* parent, const QString& title,
        const QStringList& filters, const QStringList& fileNames, int filter) override;
    std::optional<QString> openFileName(
        QWidget* parent, const QString& title, const QString& filter) override;
    std::optional<QString> askText(
        QWidget* parent, const QString& title, const QString& label, const QString& typed) override;
    void setClipboardData(std::unique_ptr<QMimeData> data) override;
};

} // namespace plovera::gui
