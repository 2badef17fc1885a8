#include "gui/keywords/KeywordsPage.h"

#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/Keywords.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"

namespace plovera::gui {

KeywordsPage::KeywordsPage(QWidget* parent, WizardState& state)
    : QFrame(parent)
    , m_state(state)
{
    setUpPage(this, "FrameStep", 1, 11655, 5775);

    lblKeywords
        = makeLabel(this, "lblKeywords", text::kKeywordsLabel, 480, 480, designFont(12, true));

    lblBar = makeLabel(this, "lblBar", text::kProgressLabel, 6240, 240);
    setTextColour(lblBar, colours::red);
    lblBar->hide();
    progressBar = named(new ProgressBar(this), "ProgressBar");
    placeTw(progressBar, 6240, 480, 4935, 255);
    progressBar->hide();

    txtKeywords = named(new TextBox(this), "txtKeywords");
    placeTw(txtKeywords, 480, 840, 10695, 4215);

    lblKeyCount = makeLabel(this, "lblKeyCount", {}, 480, 5160);
    lblAdGroupCount = makeLabel(this, "lblAdGroupCount", {}, 3120, 5160);
    lblCampaignCount = makeLabel(this, "lblCampaignCount", {}, 6480, 5160);
    for (Label* count : { lblKeyCount, lblAdGroupCount, lblCampaignCount })
        setTextColour(count, colours::red);

    chkCleanUp = named(new QCheckBox(qs(text::kCleanUp), this), "chkCleanUp");
    chkCleanUp->setChecked(true);
    placeTw(chkCleanUp, 480, 5400, 3255, 255);
    // The caption must never be clipped, whatever the font renders it as.
    chkCleanUp->resize(
        std::max(chkCleanUp->width(), chkCleanUp->sizeHint().width()), chkCleanUp->height());

    lblDuplicate = makeLabel(this, "lblDuplicate", {}, 3720, 5400);
    lblDuplicate->move(
        std::max(lblDuplicate->x(), chkCleanUp->geometry().right() + 8), lblDuplicate->y());
    setTextColour(lblDuplicate, colours::red);

    cmdPrev = makeButton(this, "cmdPrev", 0, text::kPrevious, 9600, 5160, 855, 375);
    cmdNext = makeButton(this, "cmdNext", 1, text::kProcess, 10560, 5160, 855, 375);

    connect(txtKeywords, &TextBox::textChanged, this, &KeywordsPage::txtKeywords_Change);
    showCounts();
}

void KeywordsPage::txtKeywords_Change()
{
    updateKeywordCounts(m_state, *txtKeywords);
    showCounts();
}

void KeywordsPage::showCounts()
{
    lblKeyCount->setCaption(qs(keywordCountCaption(m_state.keywordCount)));
    lblAdGroupCount->setCaption(qs(adGroupCountCaption(m_state.adGroupCount)));
    lblCampaignCount->setCaption(qs(campaignCountCaption(m_state.campaignCount)));
}

void KeywordsPage::removeDuplicateKeywords(Progress& progress)
{
    // A list with many duplicates finds one every few microseconds; the caption follows at
    // screen pace and shows the final number at the end.
    std::int64_t shown = 0;
    std::int64_t found = 0;
    const auto showFound = [&] {
        lblDuplicate->setCaption(qs(duplicateCaption(found)));
        shown = found;
        m_sinceDuplicateCaption.restart();
    };
    m_sinceDuplicateCaption.start();
    const DuplicateRemovalResult result = plovera::removeDuplicateKeywords(
        *txtKeywords, m_state.keywordCount, progress, [&](std::int64_t duplicates) {
            found = duplicates;
            if (shown == 0 || m_sinceDuplicateCaption.elapsed() >= 16)
                showFound();
        });
    if (found != shown)
        showFound();

    // Writing the box recounts through txtKeywords_Change, so the figures and the captions
    // belong to the kept keywords.
    txtKeywords->setUtf8Text(result.keptText, &progress);
}

} // namespace plovera::gui
