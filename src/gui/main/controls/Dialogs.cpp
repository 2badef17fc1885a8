#include "gui/main/controls/Dialogs.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>

namespace plovera::gui {

Dialogs::Answer Dialogs::message(
    QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    Answer onEnter = Answer::Ok;
    switch (buttons) {
    case Buttons::Ok:
        break;
    case Buttons::YesNo:
        onEnter = Answer::Yes;
        break;
    case Buttons::YesNoCancel:
        onEnter = Answer::Cancel;
        break;
    case Buttons::SaveDiscardCancel:
        onEnter = Answer::Save;
        break;
    }
    return message(parent, text, title, icon, buttons, onEnter);
}

namespace {
QMessageBox::StandardButton standardButton(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok:
        return QMessageBox::Ok;
    case Dialogs::Answer::Yes:
        return QMessageBox::Yes;
    case Dialogs::Answer::No:
        return QMessageBox::No;
    case Dialogs::Answer::Save:
        return QMessageBox::Save;
    case Dialogs::Answer::Discard:
        return QMessageBox::Discard;
    case Dialogs::Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}
} // namespace

Dialogs::Answer QtDialogs::message(QWidget* parent, const QString& text, const QString& title,
    Icon icon, Buttons buttons, Answer onEnter)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok:
        break;
    case Buttons::YesNo:
        shown = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case Buttons::SaveDiscardCancel:
        shown = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(shown);
    // Always a default of our choosing: with none, the dialog makes the first button in the
    // focus chain the default, and that is Yes.
    QMessageBox::StandardButton enter = standardButton(onEnter);
    if (!(shown & enter))
        enter = escape;
    box.setDefaultButton(enter);
    box.setEscapeButton(escape);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        break;
    }
    // Closed by the window manager: as Escape.
    return buttons == Buttons::Ok   ? Answer::Ok
        : buttons == Buttons::YesNo ? Answer::No
                                    : Answer::Cancel;
}

QString filterSuffix(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1String("(*."));
    if (open < 0 || !filter.endsWith(QLatin1Char(')')))
        return {};
    const QString suffix = filter.mid(open + 3, filter.size() - open - 4);
    const bool single = !suffix.isEmpty()
        && std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return single ? suffix : QString();
}

std::optional<Dialogs::SaveChoice> QtDialogs::saveFileName(QWidget* parent, const QString& title,
    const QStringList& filters, const QStringList& fileNames, int filter)
{
    QFileDialog dialog(parent, title);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    filter = std::clamp(filter, 0, std::max(0, static_cast<int>(filters.size()) - 1));
    // The chosen type decides the suffix of a name typed without one; the dialog adds it before
    // it asks about replacing a file, so the question is about the file that will be written.
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.at(filter));
        dialog.setDefaultSuffix(filterSuffix(filters.at(filter)));
    }
    if (!fileNames.value(filter).isEmpty())
        dialog.selectFile(fileNames.value(filter));
    int current = filter;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        const int next = static_cast<int>(filters.indexOf(chosen));
        if (next < 0 || next == current)
            return;
        const QStringList typed = dialog.selectedFiles();
        const QString name = typed.isEmpty() ? QString() : QFileInfo(typed.constFirst()).fileName();
        const QString oldSuffix = QLatin1Char('.') + filterSuffix(filters.at(current));
        const QString newSuffix = filterSuffix(chosen);
        // Only the name in the line changes: the folder the person went to stays.
        // The dialog may have moved the name to the new suffix already.
        if (name.isEmpty()
            || QFileInfo(name).completeBaseName()
                == QFileInfo(fileNames.value(current)).completeBaseName())
            dialog.selectFile(QFileInfo(fileNames.value(next)).fileName());
        else if (!newSuffix.isEmpty() && name.endsWith(oldSuffix, Qt::CaseInsensitive))
            dialog.selectFile(
                name.left(name.size() - oldSuffix.size()) + QLatin1Char('.') + newSuffix);
        dialog.setDefaultSuffix(newSuffix);
        current = next;
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice { dialog.selectedFiles().constFirst(),
        std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))) };
}

std::optional<QString> QtDialogs::openFileName(
    QWidget* parent, const QString& title, const QString& filter)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::askText(
    QWidget* parent, const QString& title, const QString& label, const QString& typed)
{
    bool ok = false;
    const QString answer
        = QInputDialog::getText(parent, title, label, QLineEdit::Normal, typed, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

void QtDialogs::setClipboardData(std::unique_ptr<QMimeData> data)
{
    // The clipboard owns the data from here on and deletes it when it is replaced.
    QGuiApplication::clipboard()->setMimeData(data.release(), QClipboard::Clipboard);
}

} // namespace plovera::gui
