#pragma once

#include "core/keywords/KeywordLines.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace plovera::gui {

class Label;

// Step 2's "Themes…" with theme naming: the person's themes in priority order, each with how
// many of the keywords it takes and how many fit none, counted by the core as the run will
// place them. Opens with the automatic themes proposed when none were chosen yet.
class ThemesDialog : public QDialog {
    Q_OBJECT
public:
    ThemesDialog(QWidget* parent, std::shared_ptr<const KeywordLines> keywords,
        std::string language, const std::vector<std::string>& themes, bool unthemedAutomatic);

    std::vector<std::string> themes() const;
    bool unthemedAutomatic() const;

private:
    void propose();
    void addTheme();
    void removeTheme();
    void moveTheme(int by);
    // Counts the keywords each theme takes and shows the counts.
    void recount();

    std::shared_ptr<const KeywordLines> m_keywords;
    std::string m_language;
    QListWidget* m_list = nullptr;
    QLineEdit* m_newTheme = nullptr;
    QCheckBox* m_unthemedAutomatic = nullptr;
    Label* m_left = nullptr;
};

} // namespace plovera::gui
