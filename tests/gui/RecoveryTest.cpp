// The recovery copy: written off the window's thread a moment after the last change, gone once
// the changes are saved, and offered back after the window that wrote it was killed.

#include "WindowFixture.h"

#include "core/Title.h"
#include "core/campaign/CampaignModel.h"
#include "core/project/ProjectFile.h"
#include "gui/main/MainWindow.h"
#include "gui/main/RecoveryCopy.h"
#include "gui/main/controls/TextBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/stat.h>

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

    // A window killed while it had unsaved changes, and what it left behind. Reaped: the
    // child's process is gone for good; not reaped, it lingers as a zombie that still answers
    // to its process id, as a window killed a moment ago may.
    void killWindow(QString& copy, bool reaped = true, const QString& project = {})
    {
        QProcess child;
        child.setProgram(QStringLiteral(PLOVERA_RECOVERY_CHILD_PATH));
        QStringList arguments { state->path(), QStringLiteral("-platform"),
            QStringLiteral("offscreen") };
        if (!project.isEmpty())
            arguments << project;
        child.setArguments(arguments);
        child.start();
        QVERIFY(child.waitForStarted());
        const qint64 pid = child.processId();
        QTRY_VERIFY_WITH_TIMEOUT(
            copies().size() == 1 && QFileInfo(state->filePath(copies().front())).size() > 0, 20000);
        copy = state->filePath(copies().front());
        QVERIFY(copy.contains(QStringLiteral("recovery-%1-").arg(pid)));
        if (reaped) {
            child.kill();
            child.waitForFinished();
        } else {
            // kill -9, and no event loop to reap it until the copy was looked at: once its
            // last thread has ended, only its zombie is left, which still answers to its id.
            QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
            const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
            const QString threads = QStringLiteral("/proc/%1/task").arg(pid);
            QElapsedTimer waited;
            waited.start();
            bool zombie = false;
            while (!zombie && waited.elapsed() < 10000) {
                QFile f(stat);
                if (!f.open(QIODevice::ReadOnly))
                    break;
                const QByteArray line = f.readAll();
                const qsizetype close = line.lastIndexOf(')');
                zombie = close > 0 && line.mid(close + 2, 1) == "Z"
                    && QDir(threads).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1;
                if (!zombie)
                    QThread::msleep(10);
            }
            QVERIFY(zombie);
        }
        QVERIFY(QFileInfo::exists(copy));
        if (!reaped) {
            // Asked before the child is reaped.
            orphanWhileZombie = RecoveryCopy::leftBehind(state->path()).has_value();
            child.waitForFinished();
        }
    }

    bool orphanWhileZombie = false;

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
        const auto orphan = RecoveryCopy::leftBehind(state->path());
        QVERIFY(orphan);
        QCOMPARE(orphan->path, copy);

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
        // This window now keeps the copy of its own, and nothing of the killed one is left.
        QTRY_COMPARE(copies().size(), 1);
        QVERIFY(copies().front().startsWith(
            QStringLiteral("recovery-%1-").arg(QCoreApplication::applicationPid())));
        QCOMPARE(QDir(state->path()).entryList(QDir::Files).size(), 2);
    }

    // kill -9: the first start after it offers the copy, even while the killed process lingers
    // unreaped; the question names the project, its campaign and when it last changed; the
    // copy was its owner's alone.
    void aCopyIsOfferedAtTheFirstStartAfterAKill()
    {
        const QString project = home->path() + QStringLiteral("/trainers.plovera");
        plovera::CampaignModel model;
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(plovera::writeProject(model)));
        file.close();

        QString copy;
        killWindow(copy, false, project);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(orphanWhileZombie);
        struct stat info { };
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        const QDateTime changed = QFileInfo(copy).lastModified();

        dialogs.answers = { Dialogs::Answer::No };
        QVERIFY(!w->offerRecovery());
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        const QString question = dialogs.messages[0].text;
        QVERIFY2(question.contains(QStringLiteral("\"trainers.plovera\"")), qPrintable(question));
        QVERIFY2(
            question.contains(QStringLiteral("\"Recovered \u00e9t\u00e9\"")), qPrintable(question));
        QVERIFY2(question.contains(changed.toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
            qPrintable(question));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QDir(state->path()).entryList(QDir::Files).isEmpty());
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
