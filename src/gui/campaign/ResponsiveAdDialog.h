#pragma once

#include "core/ads/ResponsiveAd.h"
#include "gui/main/controls/Dialogs.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace plovera::gui {

// The responsive search ads as the person writes them: up to three ads (one tab each), each
// with 15 headline and 4 description rows, the display paths and the final URL. Every text
// shows its width against its limit as the platform files count it (core/ads), red past the
// limit; headlines and descriptions take a pin; a preview shows one combination of the ad
// that honours the pins. OK checks the ads with the core's rules and stays open on a refusal,
// naming it and putting the focus on its field; Cancel gives nothing back.
//
// Empty rows are not texts: OK closes the gaps first (and moves written ads before empty
// ones), so that the numbers in a refusal are the rows the person sees.
class ResponsiveAdDialog : public QDialog {
    Q_OBJECT
public:
    // Questions go through dialogs. adGroupNames: the names a {group} tag is counted and
    // previewed with (ads::namesToMeasure), none before the keywords are known.
    ResponsiveAdDialog(QWidget* parent, Dialogs& dialogs, const std::vector<ads::ResponsiveAd>& ads,
        ads::AdGroupNaming naming, std::vector<std::string> adGroupNames = {});

    // The ads as accepted: only those with something written, in tab order.
    const std::vector<ads::ResponsiveAd>& ads() const { return m_ads; }

    void accept() override;
    // Escape, Cancel or the close box: asks before written changes are lost; No (Enter) keeps
    // the editor open.
    void reject() override;

private:
    struct TextRow {
        QLineEdit* edit = nullptr;
        QLabel* counter = nullptr;
        // Headlines and descriptions only.
        QComboBox* pin = nullptr;
    };
    struct AdEditor {
        std::array<TextRow, ads::kMaxHeadlines> headlines;
        std::array<TextRow, ads::kMaxDescriptions> descriptions;
        TextRow path1;
        TextRow path2;
        QLineEdit* finalUrl = nullptr;
        QLabel* previewHeadline = nullptr;
        QLabel* previewUrl = nullptr;
        QLabel* previewDescription = nullptr;
    };

    QWidget* buildAdTab(AdEditor& editor, int ad);
    TextRow makeRow(QWidget* parent, const char* name, int index, ads::AdField field);

    // The ad as its tab holds it, empty rows and all texts trimmed of spaces left out.
    ads::ResponsiveAd adOf(const AdEditor& editor) const;
    void showAd(AdEditor& editor, const ads::ResponsiveAd& ad);
    void updateCounter(const TextRow& row, ads::AdField field);
    void updatePreview(const AdEditor& editor);
    // The control a refusal is about.
    QWidget* controlOf(const ads::AdPlace& place) const;

    // The ads as the editor showed them at first, to tell whether anything changed.
    std::vector<ads::ResponsiveAd> writtenAds() const;

    Dialogs& m_dialogs;
    ads::AdGroupNaming m_naming;
    std::vector<std::string> m_adGroupNames;
    std::array<AdEditor, ads::kMaxAdsPerAdGroup> m_editors;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_problems = nullptr;
    std::vector<ads::ResponsiveAd> m_ads;
};

} // namespace plovera::gui
