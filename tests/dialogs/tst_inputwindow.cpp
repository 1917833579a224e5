// The text prompt: OK enabled exactly while the field holds something, the
// text handed back as typed (blanks too), Cancel, Escape and the close box
// giving the empty text, the field's place, width and alignment words, the
// opening width and the Windows menu's entry while it is open.

#include "FakeServices.h"
#include "Patience.h"

#include "app/widgets/App.h"
#include "dialogs/InputWindow.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/PagesStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Drives the prompt the way its callers do: prepare() sets the label, default text, field
// position, width and alignment, the test types or clicks, and Result holds the answer once the
// prompt has closed. Most tests build the prompt themselves and show it without waiting, so they
// can look at it between steps. The last one also goes through ShowPrompt, which blocks until the
// prompt closes and so has to be answered from a timer. No database is involved; main() supplies
// one set of fake services for the whole run.
class TestInputWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theOpenedPrompt() {
        InputWindow prompt(*app());
        prompt.prepare(Strings::kPet_PeopleAdd(), {}, 20, 224, "Left");
        QCOMPARE(prompt.windowTitle(), Strings::kInput());
        QCOMPARE(prompt.lbl_Prompt->text(), Strings::kPet_PeopleAdd());
        QVERIFY(!prompt.pb_OK->isEnabled());
        // As the default button it is also what Return in the field presses.
        QVERIFY(prompt.pb_OK->isDefault());
        QCOMPARE(prompt.windowModality(), Qt::ApplicationModal);
        prompt.show();
        // Sizes and focus are settled only once the window is really on screen, so the checks
        // below wait for that.
        WAIT_EXPOSED(&prompt);
        // It opens at its minimum width; the field and the buttons follow
        // their anchors from the narrower design.
        QCOMPARE(prompt.size(), QSize(320, 128));
        // The field was prepared 224 wide and is 280 here, 56 more, as its right edge follows the
        // window: 20 + 280 = 300, which leaves 20 of the 320.
        QCOMPARE(prompt.tf_Input->geometry(), QRect(20, 52, 280, 22));
        // Both buttons keep their width and move with the right edge: OK ends at 212 + 88 = 300,
        // level with the field, and Cancel at 112 + 88 = 200, a gap of 12 before OK.
        QCOMPARE(prompt.pb_OK->geometry(), QRect(212, 88, 88, 20));
        QCOMPARE(prompt.pb_Cancel->geometry(), QRect(112, 88, 88, 20));
        QVERIFY(prompt.tf_Input->hasFocus());
    }

    void okFollowsTheText() {
        InputWindow prompt(*app());
        // Place, width and alignment do not matter to this test, so they are left at zero and
        // empty.
        prompt.prepare("Status", {}, 0, 0, {});
        QTest::keyClicks(prompt.tf_Input, "a");
        QVERIFY(prompt.pb_OK->isEnabled());
        // Takes the only character away again, so the button has to follow the text in both
        // directions.
        QTest::keyClick(prompt.tf_Input, Qt::Key_Backspace);
        QVERIFY(!prompt.pb_OK->isEnabled());
        QTest::keyClicks(prompt.tf_Input, "  ");
        QVERIFY(prompt.pb_OK->isEnabled()); // blanks are something
    }

    // Each row gives the text the prompt opens with, the keys typed into it, the way it is closed
    // and the expected Result. The third column has to match a word tested in answers(); anything
    // else ends in its last branch.
    void answers_data() {
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::newRow("the default unchanged") << "Foster"
                                               << ""
                                               << "ok"
                                               << "Foster";
        QTest::newRow("blanks kept") << ""
                                     << "  adopter "
                                     << "return"
                                     << "  adopter ";
        // The field holds "Foster" and the typed "x" when Cancel is pressed, yet neither may
        // appear in the answer.
        QTest::newRow("Cancel after typing") << "Foster"
                                             << "x"
                                             << "cancel"
                                             << "";
        QTest::newRow("Escape") << "Foster"
                                << ""
                                << "escape"
                                << "";
        QTest::newRow("close box") << "Foster"
                                   << ""
                                   << "close"
                                   << "";
        QTest::newRow("Return while empty does nothing") << ""
                                                         << ""
                                                         << "return then cancel"
                                                         << "";
    }

    void answers() {
        QFETCH(QString, defaultText);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        InputWindow prompt(*app());
        prompt.prepare("Status", defaultText, 20, 224, "Left");
        prompt.show();
        // An empty string sends no keys, which leaves the default text as it was.
        QTest::keyClicks(prompt.tf_Input, typed);
        if (how == "ok") {
            prompt.pb_OK->click();
        } else if (how == "return") {
            QTest::keyClick(prompt.tf_Input, Qt::Key_Return);
        } else if (how == "cancel") {
            prompt.pb_Cancel->click();
        } else if (how == "escape") {
            QTest::keyClick(prompt.tf_Input, Qt::Key_Escape);
        } else if (how == "close") {
            prompt.close();
        } else {
            // OK is disabled while the field is empty, so Return must neither close the prompt nor
            // give an answer. Cancel then ends it, so that the checks below hold for this row too.
            QTest::keyClick(prompt.tf_Input, Qt::Key_Return);
            QVERIFY(prompt.isVisible());
            prompt.pb_Cancel->click();
        }
        QVERIFY(!prompt.isVisible());
        // Read after closing, when every way out has to have left its answer here.
        QCOMPARE(prompt.Result, answer);
    }

    void alignmentWords_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("alignment");
        // Taken from a plain QLineEdit instead of being written out, so the expectation is
        // whatever Qt uses when no alignment is set.
        const int standard = int(QLineEdit().alignment());
        QTest::newRow("Left") << "Left" << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("center, lower case") << "center" << int(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("RIGHT") << "RIGHT" << int(Qt::AlignRight | Qt::AlignVCenter);
        // Only the letter case is forgiven, not the spelling: "Centre" is not recognised and
        // leaves the field as it was.
        QTest::newRow("another word") << "Centre" << standard;
        QTest::newRow("empty") << "" << standard;
    }

    void alignmentWords() {
        QFETCH(QString, word);
        QFETCH(int, alignment);
        InputWindow prompt(*app());
        prompt.prepare("Status", {}, 0, 0, word);
        QCOMPARE(int(prompt.tf_Input->alignment()), alignment);
    }

    void aPlaceForTheField() {
        InputWindow prompt(*app());
        // The window again opens 56 wider than the design, so the width becomes 150 + 56 = 206
        // while the left edge stays at 40.
        prompt.prepare("Status", {}, 40, 150, "Left");
        prompt.show();
        WAIT_EXPOSED(&prompt);
        // Placed at 40 with 150 in the design, widened with the window.
        QCOMPARE(prompt.tf_Input->geometry(), QRect(40, 52, 206, 22));
    }

    void listedInTheWindowsMenuWhileOpen() {
        QVERIFY(!app()->openWindows().contains(nullptr));
        {
            InputWindow prompt(*app());
            prompt.prepare("Status", {}, 20, 224, "Left");
            prompt.show();
            QVERIFY(app()->openWindows().contains(&prompt));
            prompt.pb_Cancel->click();
            // The prompt still exists at this point, so it is the closing that takes it off the
            // list, not its destruction.
            QVERIFY(!app()->openWindows().contains(&prompt));
        }
        // ShowPrompt: listed while the modal prompt is up, gone after.
        bool listed = false;
        // Queued before ShowPrompt is called, because that call does not return while the prompt
        // is open. The timer fires inside the prompt's own event loop, and the locals captured by
        // reference are still alive then.
        QTimer::singleShot(0, [&] {
            // ShowPrompt keeps its prompt to itself, so it is found as the active modal window.
            auto* prompt = qobject_cast<InputWindow*>(QApplication::activeModalWidget());
            QVERIFY(prompt);
            listed = app()->openWindows().contains(prompt);
            QTest::keyClicks(prompt->tf_Input, "Owner");
            prompt->pb_OK->click();
        });
        QCOMPARE(InputWindow::ShowPrompt(*app(), "Status", {}, false, 20, 224, "Left"),
                 QStringLiteral("Owner"));
        // Without this check the test could pass although the prompt never appeared in the list
        // while open.
        QVERIFY(listed);
        QVERIFY(app()->openWindows().isEmpty());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    // Built after the App and alive until qExec returns, so each test finds services in place.
    FakeServices services;
    TestInputWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inputwindow.moc"
