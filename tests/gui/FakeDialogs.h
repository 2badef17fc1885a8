#pragma once

#include "gui/main/controls/Dialogs.h"

#include <QMimeData>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace plovera::gui::testing {

// Answers for the person in front of the window and remembers what it was asked.
class FakeDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        Answer onEnter;
    };

    using Dialogs::message;
    Answer message(QWidget* parent, const QString& text, const QString& title, Icon icon,
        Buttons buttons, Answer onEnter) override
    {
        messages.push_back({ text, title, icon, buttons, onEnter });
        if (onMessage)
            onMessage();
        // The real message box, for a test that answers it with the keys a person presses.
        if (realMessageBoxes)
            return QtDialogs().message(parent, text, title, icon, buttons, onEnter);
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        // A test that does not answer the question about unsaved changes lets them go.
        if (answers.empty())
            return buttons == Buttons::SaveDiscardCancel ? Answer::Discard : Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<SaveChoice> saveFileName(QWidget*, const QString& title,
        const QStringList& filters, const QStringList& fileNames, int offeredFilter) override
    {
        saveTitles.push_back(title);
        saveFilters.push_back(filters);
        offeredNames.push_back(fileNames.value(offeredFilter));
        offeredNameLists.push_back(fileNames);
        offeredFilters.push_back(offeredFilter);
        std::optional<QString> answer = next(saveAnswers);
        // A person who only types a name keeps the file type the dialog chose at first.
        const int filter = next(saveFilterAnswers).value_or(offeredFilter);
        if (!answer)
            return std::nullopt;
        return SaveChoice { *answer, filter };
    }

    std::optional<QString> openFileName(
        QWidget*, const QString& title, const QString& filter) override
    {
        openTitles.push_back(title);
        openFilters.push_back(filter);
        return next(openAnswers);
    }

    std::optional<QString> askText(
        QWidget*, const QString& title, const QString& label, const QString& typed) override
    {
        textQuestions.push_back(title + QLatin1Char('|') + label);
        textOffered.push_back(typed);
        return next(textAnswers);
    }

    // Reads the text at once, as a program pasting it would.
    void setClipboardData(std::unique_ptr<QMimeData> data) override { clipboard = data->text(); }

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> saveAnswers;
    // The index of the file type chosen with each save answer; the first type when none.
    std::deque<std::optional<int>> saveFilterAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::function<void()> onMessage;
    bool realMessageBoxes = false;

    std::vector<Message> messages;
    QStringList saveTitles;
    QList<QStringList> saveFilters;
    QStringList openTitles;
    QStringList openFilters;
    // "title|label" of each text asked for, and the text each started with.
    QStringList textQuestions;
    QStringList textOffered;
    QStringList offeredNames;
    // The name offered for each file type, and the type chosen at first.
    QList<QStringList> offeredNameLists;
    std::vector<int> offeredFilters;
    std::optional<QString> clipboard;

private:
    template <typename T> static std::optional<T> next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        T a = std::move(*answers.front());
        answers.pop_front();
        return a;
    }
};

} // namespace plovera::gui::testing
