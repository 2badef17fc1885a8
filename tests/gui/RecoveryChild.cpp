// A window that is killed: it opens the project it is given (argv[2], if any), fills step 1 and
// the keyword box with what the recovery test expects back, keeps a recovery copy in the folder
// it is given (argv[1]) and runs until the test kills it.

#include "FakeDialogs.h"

#include "gui/main/MainWindow.h"
#include "gui/main/controls/TextBox.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    plovera::gui::testing::FakeDialogs dialogs;
    plovera::gui::MainWindow window(dialogs);
    window.enableRecovery(QString::fromLocal8Bit(argv[1]), 100);
    window.show();
    if (argc > 2 && !window.openProject(QString::fromLocal8Bit(argv[2])))
        return 3;
    window.findChild<QLineEdit*>(QStringLiteral("txtCampaign"))
        ->setText(QStringLiteral("Recovered \u00e9t\u00e9"));
    window.findChild<plovera::gui::TextBox*>(QStringLiteral("txtKeywords"))
        ->setText(QStringLiteral("red shoes\nblue shoes\n"));
    return QApplication::exec();
}
