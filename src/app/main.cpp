#include "gui/main/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plovera"));

    plovera::gui::QtDialogs dialogs;
    plovera::gui::MainWindow window(dialogs);
    window.show();
    return QApplication::exec();
}
