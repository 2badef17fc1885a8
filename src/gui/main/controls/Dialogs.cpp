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

Dialogs::Answer QtDialogs::message(
    QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons)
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
    if (buttons == Buttons::SaveDiscardCancel) {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Save   ? Answer::Save
            : answer == QMessageBox::Discard ? Answer::Discard
                                             : Answer::Cancel;
    }
    if (buttons == Buttons::YesNoCancel) {
        // No default: the answer is the person's to give, Enter must not give it for them.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::NoButton);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? Answer::Yes
            : answer == QMessageBox::No   ? Answer::No
                                          : Answer::Cancel;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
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
    QWidget* parent, const QString& title, const QString& label)
{
    bool ok = false;
    const QString answer
        = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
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
