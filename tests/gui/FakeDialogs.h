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
    };

    Answer message(
        QWidget*, const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        messages.push_back({ text, title, icon, buttons });
        if (onMessage)
            onMessage();
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<QString> saveFileName(
        QWidget*, const QString& title, const QString& filter, const QString& fileName) override
    {
        saveTitles.push_back(title);
        saveFilters.push_back(filter);
        offeredNames.push_back(fileName);
        std::optional<QString> answer;
        if (!saveAnswers.empty()) {
            answer = std::move(saveAnswers.front());
            saveAnswers.pop_front();
        }
        return answer;
    }

    // Reads the text at once, as a program pasting it would.
    void setClipboardData(std::unique_ptr<QMimeData> data) override { clipboard = data->text(); }

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> saveAnswers;
    std::function<void()> onMessage;

    std::vector<Message> messages;
    QStringList saveTitles;
    QStringList saveFilters;
    QStringList offeredNames;
    std::optional<QString> clipboard;
};

} // namespace plovera::gui::testing
