// The generation run behind "Process", on the window.

#include "core/generate/ListBuilders.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/results/ResultsPage.h"

#include <QLocale>

namespace plovera::gui {

void MainWindow::ProcessResult()
{
    KeywordsPage& page = *step2;
    page.lblBar->show();
    page.progressBar->show();
    // Hidden again however the run ends.
    struct HideProgress {
        KeywordsPage& page;
        ~HideProgress()
        {
            page.lblBar->hide();
            page.progressBar->hide();
        }
    } hideProgress { page };

    GuiProgress progress(page.lblBar, page.progressBar, [this] {
        if (m_quitting)
            throw RunAbandoned {};
    });
    progress.flush();

    if (page.chkCleanUp->isChecked())
        page.removeDuplicateKeywords(progress);

    const std::vector<Ad> ads = step1->ads();
    const ListInput input { m_state, *page.txtKeywords, step1->checkedMatchTypes(), ads,
        QLocale::system().decimalPoint().toStdString() };
    std::string adGroups = generateAdGroupList(input, progress);
    std::string keywords = generateKeywordList(input, progress);
    std::string adTexts = generateAdTextList(input, progress);

    // Only a complete run reaches the result boxes; each list moves into its box as the bytes
    // the core wrote, so a large run never keeps two copies of any of them.
    for (auto [box, list] : { std::pair { step3->txtAdGroupList, &adGroups },
             std::pair { step3->txtKeywordList, &keywords },
             std::pair { step3->txtAdTextList, &adTexts } }) {
        box->setContent(TextContent::fromUtf8(std::move(*list), [&progress] { progress.pump(); }));
        std::string().swap(*list);
    }
}

} // namespace plovera::gui
