// Opens the real window on the X display it is given (run it under Xvfb through
// scripts/screenshots.sh), walks through the wizard as a person would and saves what the
// screen shows at each stop as PNG files.

#include "campaign/CampaignPage.h"
#include "keywords/KeywordsPage.h"
#include "main/StartPage.h"
#include "main/frmMain.h"
#include "results/ResultsPage.h"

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
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&,
        const QString&) override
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
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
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
    frmMain window(dialogs);
    window.show();
    window.move(0, 0);

    bool ok = shoot(window, dir, "0-start.png");
    hover(window.FrameStart->imgStart[0]);
    ok = shoot(window, dir, "0-start-hover.png") && ok;

    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.FrameStart->imgStart[1], &press);
    ok = shoot(window, dir, "1-set-campaign.png") && ok;

    window.ShowStep(2);
    window.step2->txtKeywords->setText(
        QStringLiteral("red shoes\r\nblue shoes\r\ngreen shoes\r\nred shoes\r\nrunning shoes"));
    ok = shoot(window, dir, "2-set-keywords.png") && ok;

    window.ShowStep(3);
    ok = shoot(window, dir, "3-finish.png") && ok;
    return ok ? 0 : 1;
}
