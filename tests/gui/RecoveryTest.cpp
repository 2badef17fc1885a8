// The recovery copy: written off the window's thread a moment after the last change, gone once
// the changes are saved, and offered back after the window that wrote it was killed.

#include "WindowFixture.h"

#include "core/Title.h"
#include "gui/main/MainWindow.h"
#include "gui/main/RecoveryCopy.h"
#include "gui/main/controls/TextBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

class RecoveryTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> state;
    std::unique_ptr<TestHome> home;

    QStringList copies() const
    {
        return QDir(state->path()).entryList({ QStringLiteral("recovery-*.plovera") }, QDir::Files);
    }

    // A window killed while it had unsaved changes, and what it left behind.
    void killWindow(QString& copy)
    {
        QProcess child;
        child.setProgram(QStringLiteral(PLOVERA_RECOVERY_CHILD_PATH));
        child.setArguments(
            { state->path(), QStringLiteral("-platform"), QStringLiteral("offscreen") });
        child.start();
        QVERIFY(child.waitForStarted());
        copy = QDir(state->path())
                   .filePath(QStringLiteral("recovery-%1.plovera").arg(child.processId()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(copy).size() > 0, 20000);
        child.kill();
        child.waitForFinished();
        QVERIFY(QFileInfo::exists(copy));
    }

private slots:
    void init()
    {
        state = std::make_unique<QTemporaryDir>();
        home = std::make_unique<TestHome>(true);
        QVERIFY(openWindow());
        w->enableRecovery(state->path(), 50);
    }
    void cleanup()
    {
        closeWindow();
        home.reset();
        state.reset();
    }

    void aKilledWindowsChangesAreOfferedBack()
    {
        QString copy;
        killWindow(copy);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(RecoveryCopy::leftBehind(state->path()), std::optional<QString>(copy));

        dialogs.answers = { Dialogs::Answer::Yes };
        QVERIFY(w->offerRecovery());
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Restore"));
        QCOMPARE(
            control<QLineEdit>("txtCampaign")->text(), QStringLiteral("Recovered \u00e9t\u00e9"));
        QCOMPARE(control<TextBox>("txtKeywords")->toPlainText(),
            QStringLiteral("red shoes\nblue shoes\n"));
        // Restored, not saved: untitled, with the mark.
        QVERIFY(w->hasUnsavedChanges());
        QCOMPARE(w->windowTitle(), QString::fromStdString(plovera::projectWindowTitle("", true)));
        QVERIFY(!QFileInfo::exists(copy));
        // This window now keeps the copy of its own.
        QTRY_COMPARE(copies(),
            QStringList {
                QStringLiteral("recovery-%1.plovera").arg(QCoreApplication::applicationPid()) });
    }

    void declinedTheCopyGoes()
    {
        QString copy;
        killWindow(copy);
        if (QTest::currentTestFailed())
            return;
        dialogs.answers = { Dialogs::Answer::No };
        QVERIFY(!w->offerRecovery());
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!w->hasUnsavedChanges());
        // Nothing more to offer.
        dialogs.messages.clear();
        QVERIFY(!w->offerRecovery());
        QVERIFY(dialogs.messages.empty());
    }

    void theCopyFollowsChangesAndGoesWhenSaved()
    {
        startWizard();
        QVERIFY(copies().isEmpty());
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Typed"));
        QTRY_COMPARE(copies().size(), 1);
        const QString copy = QDir(state->path()).filePath(copies().front());
        // A running window's copy is not one to offer.
        QVERIFY(!RecoveryCopy::leftBehind(state->path()));
        dialogs.saveAnswers = { home->path() + QStringLiteral("/saved.plovera") };
        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w->hasUnsavedChanges());
        QTRY_VERIFY(copies().isEmpty());

        // Changed again, then closed letting the changes go: no copy stays.
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Again"));
        QTRY_COMPARE(copies().size(), 1);
        QVERIFY(QFile(copy).open(QIODevice::ReadOnly));
        dialogs.answers = { Dialogs::Answer::Yes, Dialogs::Answer::Discard };
        QVERIFY(w->close());
        w.reset();
        QVERIFY(copies().isEmpty());
        QVERIFY(openWindow());
    }
};

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
