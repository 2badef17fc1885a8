#pragma once

// "Search Terms", opened from the project menu: a search terms report read into the n-gram table
// (sortable, filtered by campaign or ad group), the thresholds, and the negatives and keywords it
// suggests, each with a tick, added to the project with "Add to negatives" and "Add to keywords".
// The candidates left out because they would block a keyword or a converting term are listed
// with what they would block. Every figure and rule is the core's (core/searchterms).

#include "core/campaign/CampaignModel.h"
#include "core/keywords/KeywordLines.h"
#include "core/searchterms/SearchTermsReport.h"
#include "core/searchterms/Suggestions.h"
#include "gui/main/controls/Dialogs.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace plovera::gui {

class NgramTableModel;

class SearchTermsDialog : public QDialog {
    Q_OBJECT
public:
    SearchTermsDialog(QWidget* parent, Dialogs& dialogs);

    // Shows the dialog for the project's choices and keywords (which no suggestion may block),
    // reading the report the choices name, if any.
    void openFor(const SearchTermsChoices& choices, std::shared_ptr<const KeywordLines> keywords);
    // Reads a report in place of the one shown; false after saying why not.
    bool openReport(const QString& path);

    SearchTermsChoices choices() const;
    NgramTableModel* tableModel() const { return m_model; }

signals:
    // The report or a threshold changed: the project keeps them.
    void choicesChanged();
    // The ticked suggestions, one a line (LF), in the negatives box's and the keyword box's
    // forms.
    void negativesAdded(const std::string& lines);
    void keywordsAdded(const std::string& lines);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void chooseReport();
    void rebuild();
    void suggest();
    void addTicked(QListWidget* list, bool negatives);

    Dialogs& m_dialogs;
    QString m_reportPath;
    searchterms::SearchTerms m_terms;
    std::shared_ptr<const KeywordLines> m_keywords;
    searchterms::NegativeSuggestions m_negatives;
    std::vector<searchterms::KeywordSuggestion> m_keywordSuggestions;
    NgramTableModel* m_model = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_sizes = nullptr;
    QLineEdit* m_minClicks = nullptr;
    QLineEdit* m_minCost = nullptr;
    QLineEdit* m_maxConversions = nullptr;
    QComboBox* m_filter = nullptr;
    QTableView* m_table = nullptr;
    QListWidget* m_negativeList = nullptr;
    QListWidget* m_keywordList = nullptr;
    QListWidget* m_blockedList = nullptr;
    QPushButton* m_addNegatives = nullptr;
    QPushButton* m_addKeywords = nullptr;
};

} // namespace plovera::gui
