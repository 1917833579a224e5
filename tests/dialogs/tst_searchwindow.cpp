// The search prompt of the finds: Search enabled by typing, the text handed
// back exactly as typed, Cancel, Return and the close box.

#include "controls/SearchControl.h"
#include "dialogs/SearchWindow.h"
#include "text/strings/GeneralStrings.h"

#include "Patience.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Drives the search prompt through its own widgets and checks the form, the ways of ending it and
// the state after the field was emptied. Each slot builds its own prompt, so no state passes from
// one case to the next. The rows of answers_data feed answers, which queues the typing before it
// enters exec() and compares the result code and SearchText once exec() has returned.
class TestSearchWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theForm() {
        SearchWindow prompt;
        QCOMPARE(prompt.windowTitle(), Strings::kSearch());
        QCOMPARE(prompt.minimumSize(), QSize(320, 87));
        QCOMPARE(prompt.sf_Search->PlaceHolderText(), Strings::kSearch());
        QVERIFY(!prompt.sf_Search->HasMenu());
        QCOMPARE(prompt.pb_Cancel->text(), Strings::kCancel());
        QCOMPARE(prompt.pb_Search->toolTip(), Strings::kSearch2Help());
        QVERIFY(prompt.pb_Search->isDefault());
        QVERIFY(!prompt.pb_Search->isEnabled());
        QVERIFY(prompt.SearchText.isEmpty());

        // A wider window widens the field; the buttons keep to the corner.
        prompt.show();
        WAIT_EXPOSED(&prompt);
        prompt.resize(520, 120);
        // Delivers the pending resize and layout events; without it the geometry read below could
        // still be that of the old size.
        QCoreApplication::processEvents();
        QCOMPARE(prompt.sf_Search->width(), 480);
        // QRect::right() is the last column inside the button, not the one after it, so 21 means a
        // gap of 20 pixels: at a width of 520 right() is 499, and columns 500 to 519 stay free.
        // The same holds for bottom() below.
        QCOMPARE(prompt.width() - prompt.pb_Search->geometry().right(), 21);
        QCOMPARE(prompt.height() - prompt.pb_Search->geometry().bottom(), 21);
    }

    void answers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how"); // search, return, cancel, close
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        // The blanks around Rex must come back, which fails as soon as the text is trimmed.
        QTest::newRow("search") << "  Rex "
                                << "search"
                                << "  Rex " << int(QDialog::Accepted);
        QTest::newRow("return") << "Ömer"
                                << "return"
                                << "Ömer" << int(QDialog::Accepted);
        // The rejected rows type a name first, so an empty answer shows that the typed text was
        // not handed on.
        QTest::newRow("cancel after typing") << "Rex"
                                             << "cancel"
                                             << "" << int(QDialog::Rejected);
        QTest::newRow("close box") << "Rex"
                                   << "close"
                                   << "" << int(QDialog::Rejected);
        QTest::newRow("escape") << "Rex"
                                << "escape"
                                << "" << int(QDialog::Rejected);
    }

    void answers() {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(int, result);
        SearchWindow prompt;
        // exec() blocks until the prompt is closed, so the input is queued first and runs from
        // inside its event loop. Capturing by reference works because the locals live until exec()
        // has returned.
        QTimer::singleShot(0, &prompt, [&] {
            QTest::keyClicks(prompt.sf_Search, typed);
            QVERIFY(prompt.pb_Search->isEnabled());
            if (how == QLatin1String("search"))
                prompt.pb_Search->click();
            else if (how == QLatin1String("return"))
                QTest::keyClick(prompt.sf_Search, Qt::Key_Return);
            else if (how == QLatin1String("cancel"))
                prompt.pb_Cancel->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(prompt.sf_Search, Qt::Key_Escape);
            else
                prompt.close();
        });
        QCOMPARE(prompt.exec(), result);
        QCOMPARE(prompt.SearchText, answer);
    }

    // Typing and deleting again leaves Search enabled; it answers the empty
    // text, which the finds take as cancelled.
    void anEmptiedFieldAnswersEmpty() {
        SearchWindow prompt;
        QTest::keyClicks(prompt.sf_Search, QStringLiteral("R"));
        QTest::keyClick(prompt.sf_Search, Qt::Key_Backspace);
        QVERIFY(prompt.pb_Search->isEnabled());
        // Calls the slot directly, as this prompt never enters exec() and only the text left
        // behind matters.
        prompt.pb_Search_Action();
        QVERIFY(prompt.SearchText.isEmpty());
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
