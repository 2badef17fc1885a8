// plovera: the wizard window.

#include "core/Title.h"
#include "gui/main/MainWindow.h"
#include "gui/main/RecoveryCopy.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// The executable's name: Qt derives the X11 window class from it, and the desktop entry's
// StartupWMClass must match, so the menu can tie the open window to its entry.
constexpr const char* kProgramName = "plovera";
// One id for the desktop entry, the icon and the metainfo; Wayland matches the window by it.
constexpr const char* kDesktopId = "org.plovera.Plovera";

constexpr const char* kDescription
    = "Opens the wizard that turns a keyword list, campaign settings and text ads into the\n"
      "three tab-separated bulk-import lists of a search advertising campaign.\n"
      "plovera-cli makes the same lists without a window.";

constexpr int kExitOk = 0;
// As plovera-cli: 2 is a refused command line.
constexpr int kExitBadInput = 2;

// --help and --version need no display: they are answered before QApplication connects to
// one, so they also work over ssh or in a package's build.
bool asksOnlyForInformation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : { "-h", "--help", "--help-all", "-v", "--version", "-?" })
            if (std::strcmp(argv[i], option) == 0)
                return true;
    }
    return false;
}

// Exits on --help and --version; returns an exit status for a refused command line, or
// kExitOk to go on, with the project to open, if one was named.
int readCommandLine(const QCoreApplication& app, QString* project = nullptr)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PROJECT"),
        QStringLiteral("A project (.plovera) to open"), QStringLiteral("[PROJECT]"));
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s: %s\n", kProgramName, qPrintable(parser.errorText()));
        return kExitBadInput;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(kExitOk);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() > 1) {
        std::fprintf(
            stderr, "%s: unexpected argument '%s'\n", kProgramName, qPrintable(arguments.at(1)));
        return kExitBadInput;
    }
    if (project && !arguments.isEmpty())
        *project = arguments.constFirst();
    return kExitOk;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(QString::fromStdString(plovera::versionText()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));

    if (asksOnlyForInformation(argc, argv)) {
        const QCoreApplication app(argc, argv);
        return readCommandLine(app);
    }

    // Reads and removes Qt's own options (-platform, -style, ...) before ours are checked.
    QApplication app(argc, argv);
    QString project;
    if (const int status = readCommandLine(app, &project); status != kExitOk)
        return status;

    plovera::gui::QtDialogs dialogs;
    plovera::gui::MainWindow window(dialogs);
    window.enableRecovery(plovera::gui::RecoveryCopy::defaultFolder());
    window.show();
    window.offerRecovery();
    // A project that cannot be opened is reported in the window, which then starts empty.
    if (!project.isEmpty())
        window.openProject(project);
    return QApplication::exec();
}
