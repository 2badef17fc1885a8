// Bytes nobody should paste into the keyword box, through the real window: the box holds
// Unicode text, so the paste is decoded once (invalid UTF-8 becomes U+FFFD, one per bad byte
// sequence) and from then on every character reaches the lists unchanged, except the control
// characters that would break a list line.

#include "WindowFixture.h"

#include "gui/main/MainWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

class BadInputTest : public QObject, WindowFixture {
    Q_OBJECT

    // Step 1 with one ad per keyword line (keyword naming), Broad only, then step 2.
    void toKeywordStep()
    {
        startWizard();
        QTest::mouseClick(control<QRadioButton>("optAdGroup", 1), Qt::LeftButton);
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("C"));
        control<QLineEdit>("txtCPC")->setText(QStringLiteral("0.5"));
        control<QCheckBox>("chkType", 1)->setChecked(false);
        control<QCheckBox>("chkType", 2)->setChecked(false);
        control<QLineEdit>("txtHeadline")->setText(QStringLiteral("H"));
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QVERIFY(dialogs.messages.empty());
    }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    void pastedBytesReachTheLists_data()
    {
        QTest::addColumn<QByteArray>("pasted");
        QTest::addColumn<QString>("count");
        // The ad group fields in keyword naming: the keyword lines as the box holds them.
        QTest::addColumn<QStringList>("adGroups");
        QTest::newRow("invalid utf-8")
            << QByteArray("caf\xc3\xa9\n\xff\xfe shoes\n\xe9t\xc3") << "3"
            << QStringList { QStringLiteral("caf\u00e9"), QStringLiteral("\ufffd\ufffd shoes"),
                   QStringLiteral("\ufffdt\ufffd") };
        QTest::newRow("nul bytes") << QByteArray("red\0 shoes\n\0\0\nblue", 18) << "2"
                                   << QStringList { "red shoes", "blue" };
        QTest::newRow("mixed line ends")
            << QByteArray("a\r\nb\nc\rd\r\r\ne") << "5" << QStringList { "a", "b", "c", "d", "e" };
        QTest::newRow("other controls are text")
            << QByteArray("\x01x\x1b\n\t\v\f\n") << "1" << QStringList { "\x01x\x1b" };
    }
    void pastedBytesReachTheLists()
    {
        QFETCH(QByteArray, pasted);
        QFETCH(QString, count);
        QFETCH(QStringList, adGroups);
        toKeywordStep();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
        control<TextBox>("txtKeywords")->setFocus();
        control<TextBox>("txtKeywords")->paste();
        QCOMPARE(control<Label>("lblKeyCount")->text(), "Keywords Count: " + count);

        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QVERIFY(dialogs.messages.empty());
        QString expected;
        for (int i = 0; i < adGroups.size(); ++i)
            expected += QStringLiteral("C 01\t%1\t0.5\r\n").arg(adGroups[i]);
        QCOMPARE(resultBox(0)->text(), expected);
    }

    void onlyControlCharactersIsNoKeywordList()
    {
        toKeywordStep();
        control<TextBox>("txtKeywords")->setText(QStringLiteral("\t\v\f\r\n \t \n\t"));
        QCOMPARE(control<Label>("lblKeyCount")->text(), QStringLiteral("Keywords Count: 0"));
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.back().text,
            QStringLiteral("Oops..Ding Dong! Please specify your keyword list before continue.."));
        QVERIFY(stepPage(2)->isVisible());
    }
};

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
