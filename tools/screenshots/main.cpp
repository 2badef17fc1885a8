// Opens the real window on the X display it is given (run it under Xvfb through
// scripts/screenshots.sh), walks through the wizard as a person would and saves what the
// screen shows at each stop as PNG files.

#include "core/Messages.h"
#include "core/text.h"
#include "gui/campaign/ResponsiveAdDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/TextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <memory>

using namespace plovera::gui;

namespace {

// Answers nothing and shows nothing: the walk never leaves a path that asks.
class SilentDialogs final : public Dialogs {
public:
    using Dialogs::message;
    Answer message(QWidget*, const QString& text, const QString&, Icon, Buttons, Answer) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Answer::Yes;
    }
    std::optional<SaveChoice> saveFileName(
        QWidget*, const QString&, const QStringList&, const QStringList&, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> askText(
        QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void setClipboardData(std::unique_ptr<QMimeData>) override { }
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

// The window's control with this object name; the walk stops when there is none.
template <typename T = QWidget> T* control(const QWidget& window, const char* name)
{
    auto* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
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
    // PLOVERA_SHOT_SCHEME=dark or high-contrast: the desktop's colour scheme the window opens
    // under, as a desktop that hands Qt a dark or an inverted palette would.
    const QByteArray scheme = qgetenv("PLOVERA_SHOT_SCHEME");
    if (scheme == "dark")
        QApplication::setPalette(QPalette(QColor(53, 53, 53), QColor(42, 42, 42)));
    else if (scheme == "high-contrast")
        QApplication::setPalette(QPalette(Qt::black, Qt::black));
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(dir.path()))
        return 1;

    SilentDialogs dialogs;
    MainWindow window(dialogs);
    window.show();
    window.move(0, 0);

    // The start button has the focus when the window opens, and shows it.
    window.activateWindow();
    bool ok = shoot(window, dir, "0-start.png");
    hover(control(window, "imgStart(0)"));
    ok = shoot(window, dir, "0-start-hover.png") && ok;

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control(window, "imgStart(1)"), &release);

    // Step 1: two ads, the second one loaded back into the editor.
    const auto edit = [&](const char* name) { return control<QLineEdit>(window, name); };
    const auto button = [&](const char* name) { return control<QPushButton>(window, name); };
    edit("txtCampaign")->setText(QStringLiteral("Running Shoes"));
    button("cmdAdd")->click();
    edit("txtHeadline")->setText(QStringLiteral("Trail Shoes -30%"));
    edit("txtDesc1")->setText(QStringLiteral("Grip for every trail"));
    edit("txtDesc2")->setText(QStringLiteral("Free returns, 2-day delivery"));
    edit("txtDisplayURL")->setText(QStringLiteral("www.example.com/trail"));
    button("cmdAdd")->click();
    ok = shoot(window, dir, "1-set-campaign.png") && ok;
    // The project menu open over the banner, shot with the screen (the menu is a window of its
    // own); the title, which a bare X server draws nowhere, is printed.
    std::printf("title: %s\n", qPrintable(window.windowTitle()));
    auto* projectButton = control<QToolButton>(window, "cmdProject");
    QTimer::singleShot(300, &window, [&] {
        const QPixmap screen = window.screen()->grabWindow(0, 0, 0, 1000, 300);
        const QString path = dir.filePath(QStringLiteral("0-project-menu.png"));
        ok = screen.save(path) && ok;
        std::printf("%s\n", qPrintable(path));
        projectButton->menu()->close();
    });
    projectButton->showMenu();
    // The focus as the keyboard shows it: on the empty part of the ads list, on a button.
    control(window, "lstAds(0)")->setFocus();
    ok = shoot(window, dir, "1-focus-ads-list.png") && ok;
    button("cmdAdd")->setFocus();
    ok = shoot(window, dir, "1-focus-add-button.png") && ok;
    // A headline too long for the preview ends in "…" inside its border.
    edit("txtHeadline")->setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"));
    edit("txtDisplayURL")
        ->setText(QStringLiteral("www.example.com/a/very/long/path/that/runs/past/the/preview"));
    ok = shoot(window, dir, "1-long-preview.png") && ok;

    // The responsive search ad editor: a pinned headline, a CJK headline past its width (red
    // counter) and the preview of the combination the pins give.
    button("cmdResponsiveAds")->click();
    auto* editor = control<ResponsiveAdDialog>(window, "dlgResponsiveAds");
    const auto rsaEdit = [&](const QString& name) {
        return editor->findChild<QWidget*>(QStringLiteral("pageRsaAd(0)"))
            ->findChild<QLineEdit*>(name);
    };
    const QStringList headlines { QStringLiteral("Free Returns"),
        QStringLiteral("Trail Shoes 2025"), QStringLiteral("Order By 2pm"),
        QStringLiteral("\u9632\u6c34\u8dd1\u978b\u8d8a\u91ce\u8dd1\u978b\u5168\u573a"
                       "\u5305\u90ae\u5feb\u901f\u53d1\u8d27") };
    for (int i = 0; i < headlines.size(); ++i)
        rsaEdit(QStringLiteral("txtRsaHeadline(%1)").arg(i))->setText(headlines[i]);
    editor->findChild<QWidget*>(QStringLiteral("pageRsaAd(0)"))
        ->findChild<QComboBox*>(QStringLiteral("cboRsaHeadlinePin(1)"))
        ->setCurrentIndex(1);
    rsaEdit(QStringLiteral("txtRsaDescription(0)"))
        ->setText(QStringLiteral("Grip on wet rock, light on dry ground."));
    rsaEdit(QStringLiteral("txtRsaDescription(1)"))
        ->setText(QStringLiteral("Top brands. Order by 2pm, ships today."));
    rsaEdit(QStringLiteral("txtRsaPath1"))->setText(QStringLiteral("trail"));
    rsaEdit(QStringLiteral("txtRsaPath2"))->setText(QStringLiteral("shoes"));
    rsaEdit(QStringLiteral("txtRsaFinalURL"))
        ->setText(QStringLiteral("https://www.example.com/trail"));
    rsaEdit(QStringLiteral("txtRsaHeadline(3)"))->setFocus();
    ok = shoot(*editor, dir, "1-responsive-ad-editor.png") && ok;
    // OK refuses the headline past its width and says so under the tabs.
    control<QPushButton>(*editor, "cmdRsaOK")->click();
    ok = shoot(*editor, dir, "1-responsive-ad-refused.png") && ok;
    editor->reject();
    // Without a window manager nothing gives the window the focus back after the editor.
    window.activateWindow();

    button("cmdNext(0)")->click();
    control<TextBox>(window, "txtKeywords")
        ->setText(QStringLiteral(
            "red shoes\nblue shoes\ngreen shoes\nred shoes\nrunning shoes\ntrail running shoes\n"
            "waterproof hiking boots\nkids sneakers\nblue shoes"));
    ok = shoot(window, dir, "2-set-keywords.png") && ok;
    // The focus ring on the keyword box, the check box and a push button.
    control(window, "txtKeywords")->setFocus();
    ok = shoot(window, dir, "2-focus-keywords.png") && ok;
    control(window, "chkCleanUp")->setFocus();
    ok = shoot(window, dir, "2-focus-check-box.png") && ok;
    button("cmdNext(1)")->setFocus();
    ok = shoot(window, dir, "2-focus-process.png") && ok;

    button("cmdNext(1)")->click();
    ok = shoot(window, dir, "3-finish.png") && ok;
    button("optResult(1)")->click();
    ok = shoot(window, dir, "3-finish-keywords.png") && ok;
    button("optResult(2)")->setFocus();
    ok = shoot(window, dir, "3-focus-list-button.png") && ok;
    control(window, "txtKeywordList")->setFocus();
    ok = shoot(window, dir, "3-focus-list.png") && ok;
    button("optResult(2)")->click();
    ok = shoot(window, dir, "3-finish-ad-texts.png") && ok;
    button("cmdPrev(1)")->click();
    ok = shoot(window, dir, "2-after-run.png") && ok;

    // The question a start asks after a window was killed with unsaved changes: the real box,
    // over the window, as offerRecovery() shows it through QtDialogs.
    QTimer::singleShot(400, &window, [&] {
        const QPixmap screen = window.screen()->grabWindow(0, 0, 0, 820, 540);
        const QString path = dir.filePath(QStringLiteral("0-restore-question.png"));
        ok = screen.save(path) && ok;
        std::printf("%s\n", qPrintable(path));
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    QtDialogs real;
    real.message(&window,
        QString::fromStdString(plovera::recoveryQuestion(
            "shoes.plovera", "Running Shoes", QDateTime::currentSecsSinceEpoch())),
        QString::fromUtf8(plovera::text::kRecoveryTitle.data()), Dialogs::Icon::Question,
        Dialogs::Buttons::YesNo);
    return ok ? 0 : 1;
}
