#pragma once

#include "core/WizardState.h"
#include "core/ads/ResponsiveAd.h"
#include "core/campaign/Ads.h"
#include "core/campaign/CampaignModel.h"
#include "core/run/CampaignRun.h"
#include "gui/main/controls/Dialogs.h"

#include <QFrame>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace plovera::gui {

class ElidedLabel;
class Label;

// Step 1, "Set Campaign": the campaign settings and the ad editor with its preview and list.
// The controls hold the settings while they are edited; the window has the page write them
// into its model (writeTo) when a step button is pressed, and builds its run from that.
class CampaignPage : public QFrame {
    Q_OBJECT
public:
    // Questions go through dialogs.
    CampaignPage(QWidget* parent, Dialogs& dialogs);

    // Every ad of the list, in its order.
    const std::vector<Ad>& ads() const { return m_ads; }
    // The responsive search ads written in the editor (none when the ads list makes them).
    const std::vector<ads::ResponsiveAd>& responsiveAds() const { return m_responsiveAds; }

    // Where the focus goes when the page comes to the front.
    QWidget* firstFocus() const;
    // The control on the page that holds a refused field, or none where it is not this page's.
    QWidget* refusedControl(StepField field) const;

    // Where the responsive ad editor gets the ad group names it counts and previews {group}
    // with (ads::namesToMeasure of a plan of the keywords as they are when it opens).
    void setAdGroupNamesSource(std::function<std::vector<std::string>()> source)
    {
        m_adGroupNames = std::move(source);
    }

    // Locks or unlocks "Next" around a run.
    void setNavigationEnabled(bool enabled);

    // The page's part of a project: the step 1 settings and the ads. The clean-up choice is
    // step 2's and the decimal separator the system's; writeTo leaves them as the model has them.
    // The settings go in as the boxes hold them (texts in UTF-8), the theme language as a person
    // writes the language the combo box holds (runSettingsOf gives the run its stemmer's name).
    void fillFrom(const CampaignModel& model);
    void writeTo(CampaignModel& model) const;

signals:
    void nextClicked();
    // What the page has to tell that is not a refusal, for the window's status line.
    void statusChanged(const QString& status);
    // A setting or the ads list changed.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSettings();
    void buildAdEditor();
    void connectHandlers();

    // Ad group naming: naming by keyword means a fixed ad group size; the language is theme
    // naming's.
    void onNamingChosen();
    // Keeps the campaign name within its limit and tells when a paste was cut to fit.
    void onCampaignEdited(const QString& name);
    // The number boxes take digits, the full stop and Enter.
    static bool isNumberKey(char32_t key);
    // What a key typed into a number box puts in: its text, another text, or nothing (null).
    QString numberBoxInput(const QLineEdit* box, const QString& typed) const;

    void showAdInPreview(const std::array<QString, kAdFieldCount>& texts);
    void updateAdPreview();
    void onAddClicked();
    void onRemoveClicked();
    void onAdSelected();
    // Opens the responsive search ad editor on the ads written so far; OK keeps its ads.
    void onResponsiveAdsClicked();
    // The editor button's caption, with the count of ads written.
    void showResponsiveAdCount();

    // The row selected in the ads list, or -1.
    int selectedAd() const;
    std::array<QLineEdit*, kAdFieldCount> adEditors() const;

    QLineEdit* m_campaign = nullptr;
    // Campaign, keyword, theme.
    std::array<QRadioButton*, 3> m_naming {};
    // The language of the words for theme naming; offered only with it.
    QComboBox* m_language = nullptr;
    QLineEdit* m_keywordsPerAdGroup = nullptr;
    // The box's value while keyword naming shows its fixed size.
    QString m_typedKeywordsPerAdGroup;
    QLineEdit* m_cpc = nullptr;
    std::array<QCheckBox*, kMatchTypeCount> m_matchTypes {};

    QLineEdit* m_headline = nullptr;
    QLineEdit* m_desc1 = nullptr;
    QLineEdit* m_desc2 = nullptr;
    QLineEdit* m_displayUrl = nullptr;
    QLineEdit* m_destinationUrl = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    // Shows the headline of each ad of m_ads, in the same order.
    QListWidget* m_adsList = nullptr;
    std::vector<Ad> m_ads;

    QFrame* m_preview = nullptr;
    std::array<ElidedLabel*, 4> m_previewLines {};

    QPushButton* m_responsiveAdsButton = nullptr;
    std::vector<ads::ResponsiveAd> m_responsiveAds;
    std::function<std::vector<std::string>()> m_adGroupNames;

    QPushButton* m_next = nullptr;
    Dialogs& m_dialogs;
};

} // namespace plovera::gui
