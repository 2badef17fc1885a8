// Opens the real window on the X display it is given (run it under Xvfb through
// scripts/screenshots.sh), walks through the wizard as a person would and saves what the
// screen shows at each stop as PNG files.

#include "gui/campaign/CampaignPage.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/StartPage.h"
#include "gui/results/ResultsPage.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

#include <cstdio>

using namespace plovera::gui;

namespace {

// Answers nothing and shows nothing: the walk never leaves a path that asks.
class SilentDialogs final : public Dialogs {
public:
    Answer message(QWidget*, const QString& text, const QString&, Icon, Buttons) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Answer::Yes;
    }
    std::optional<QString> saveFileName(
        QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void setClipboardText(const QString&) override { }
};

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

bool shoot(QWidget& window, const QDir& dir, const char* name)
{
    settle();
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    const QString path = dir.filePath(QLatin1String(name));
    if (!shot.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void hover(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(
        QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(dir.path()))
        return 1;

    SilentDialogs dialogs;
    MainWindow window(dialogs);
    window.show();
    window.move(0, 0);

    bool ok = shoot(window, dir, "0-start.png");
    hover(window.FrameStart->imgStart[0]);
    ok = shoot(window, dir, "0-start-hover.png") && ok;

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.FrameStart->imgStart[1], &release);

    // Step 1: two ads, the second one loaded back into the editor.
    CampaignPage& campaign = *window.step1;
    campaign.txtCampaign->setText(QStringLiteral("Running Shoes"));
    campaign.cmdAdd->click();
    campaign.txtHeadline->setText(QStringLiteral("Trail Shoes -30%"));
    campaign.txtDesc1->setText(QStringLiteral("Grip for every trail"));
    campaign.txtDesc2->setText(QStringLiteral("Free returns, 2-day delivery"));
    campaign.txtDisplayURL->setText(QStringLiteral("www.example.com/trail"));
    campaign.cmdAdd->click();
    ok = shoot(window, dir, "1-set-campaign.png") && ok;

    campaign.cmdNext->click();
    window.step2->txtKeywords->setText(QStringLiteral(
        "red shoes\nblue shoes\ngreen shoes\nred shoes\nrunning shoes\ntrail running shoes\n"
        "waterproof hiking boots\nkids sneakers\nblue shoes"));
    ok = shoot(window, dir, "2-set-keywords.png") && ok;

    window.step2->cmdNext->click();
    ok = shoot(window, dir, "3-finish.png") && ok;
    window.step3->optResult[1]->click();
    ok = shoot(window, dir, "3-finish-keywords.png") && ok;
    window.step3->optResult[2]->click();
    ok = shoot(window, dir, "3-finish-ad-texts.png") && ok;
    window.step3->cmdPrev->click();
    ok = shoot(window, dir, "2-after-run.png") && ok;
    return ok ? 0 : 1;
}
