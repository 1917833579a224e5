// Error marks: shown beside their control with their message, cleared one by
// one or all at once, reported when pressed, and following their control.

#include "FakeServices.h"

#include "controls/ErrorProvider.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window with two fields and the window's error provider, whose press
// handler shows the mark's message as the windows of the program do.
struct Window {
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QLineEdit* city = new QLineEdit(&window);
    ErrorProvider* errors = new ErrorProvider(&window);

    Window() {
        window.resize(480, 320);
        name->setGeometry(112, 19, 210, 22);
        city->setGeometry(112, 51, 210, 22);
        errors->SetDisableBlink(true);
        QObject::connect(errors, &ErrorProvider::MouseDown, errors,
                         [this](QWidget* source, int, int) {
                             Services::get().message(errors->GetMessage(source));
                         });
        window.show();
    }
};

} // namespace

class tst_ErrorProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marksCarryTheirMessages();
    void markStandsBesideItsControl_data();
    void markStandsBesideItsControl();
    void aMarkBesideItsControlsButton();
    void clearOneAndClearAll();
    void pressOnAMarkShowsItsMessage();
    void markFollowsItsControl();
    void markGoesWithADeletedControl();
};

void tst_ErrorProvider::marksCarryTheirMessages() {
    Window w;
    w.errors->ShowError(w.name, QStringLiteral("Please enter the name."));
    w.errors->ShowError(w.city, QStringLiteral("Please enter the city."));
    QCOMPARE(w.errors->GetMessage(w.name), QStringLiteral("Please enter the name."));
    QCOMPARE(w.errors->GetMessage(w.city), QStringLiteral("Please enter the city."));
    QVERIFY(w.errors->Mark(w.name)->isVisible());
    QVERIFY(w.errors->Mark(w.city)->isVisible());
    QCOMPARE(w.errors->Mark(w.name)->toolTip(), QStringLiteral("Please enter the name."));

    // A second mark on the same field replaces the message, not the mark.
    QWidget* mark = w.errors->Mark(w.name);
    w.errors->ShowError(w.name, QStringLiteral("Too short."));
    QCOMPARE(w.errors->GetMessage(w.name), QStringLiteral("Too short."));
    QCOMPARE(w.errors->Mark(w.name), mark);

    // Correcting the text leaves the mark in place.
    w.name->setText(QStringLiteral("Bello"));
    QCOMPARE(w.errors->GetMessage(w.name), QStringLiteral("Too short."));
}

void tst_ErrorProvider::markStandsBesideItsControl_data() {
    QTest::addColumn<bool>("centred");
    QTest::addColumn<int>("height");
    QTest::newRow("centred on a field") << true << 22;
    QTest::newRow("centred on a tall area") << true << 122;
    QTest::newRow("level with the top") << false << 122;
}

void tst_ErrorProvider::markStandsBesideItsControl() {
    QFETCH(bool, centred);
    QFETCH(int, height);
    Window w;
    w.name->resize(210, height);
    w.errors->ShowError(w.name, QStringLiteral("x"), centred);
    const QRect mark = w.errors->Mark(w.name)->geometry();
    const QRect field = w.name->geometry();
    QVERIFY(mark.left() > field.right());
    QVERIFY(mark.left() - field.right() < 8);
    if (centred)
        QVERIFY(qAbs(mark.center().y() - field.center().y()) <= 1);
    else
        QCOMPARE(mark.top(), field.top());
}

// A field with a button of its own right beside it (a chip number and its
// look-up "?"): the mark stands right of the button, never over it, and
// follows the button when it moves.
void tst_ErrorProvider::aMarkBesideItsControlsButton() {
    Window w;
    auto* button = new QWidget(&w.window);
    button->setGeometry(w.name->geometry().right() + 13, 19, 22, 22); // 12 points apart
    button->show();
    w.errors->SetMarkBeside(w.name, button);
    w.errors->ShowError(w.name, QStringLiteral("x"));
    QWidget* mark = w.errors->Mark(w.name);
    QVERIFY(!mark->geometry().intersects(button->geometry()));
    QVERIFY(mark->geometry().left() > button->geometry().right());
    QVERIFY(mark->geometry().left() - button->geometry().right() < 8);
    QVERIFY(qAbs(mark->geometry().center().y() - w.name->geometry().center().y()) <= 1);

    button->move(button->x() + 40, button->y());
    QVERIFY(mark->geometry().left() > button->geometry().right());

    // Clearing the button's place: beside the field again.
    w.errors->SetMarkBeside(w.name, nullptr);
    QVERIFY(mark->geometry().left() - w.name->geometry().right() < 8);
}

void tst_ErrorProvider::clearOneAndClearAll() {
    Window w;
    w.errors->ShowError(w.name, QStringLiteral("a"));
    w.errors->ShowError(w.city, QStringLiteral("b"));

    w.errors->Clear(w.name);
    QVERIFY(!w.errors->Mark(w.name));
    QCOMPARE(w.errors->GetMessage(w.name), QString());
    QCOMPARE(w.errors->GetMessage(w.city), QStringLiteral("b"));
    QCOMPARE(w.window.findChildren<QWidget*>(QStringLiteral("ErrorMark")).size(), 1);
    w.errors->Clear(w.name); // clearing an unmarked field does nothing

    w.errors->ClearAll();
    QVERIFY(!w.errors->Mark(w.city));
    QVERIFY(w.window.findChildren<QWidget*>(QStringLiteral("ErrorMark")).isEmpty());
}

void tst_ErrorProvider::pressOnAMarkShowsItsMessage() {
    FakeServices services;
    Window w;
    w.errors->ShowError(w.name, QStringLiteral("Please enter the name."));
    w.errors->ShowError(w.city, QStringLiteral("Please enter the city."));
    QSignalSpy spy(w.errors, &ErrorProvider::MouseDown);

    QTest::mouseClick(w.errors->Mark(w.city), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QWidget*>(), w.city);
    QCOMPARE(services.messages, QStringList{QStringLiteral("Please enter the city.")});

    // A press on the field itself is no press on its mark.
    QTest::mouseClick(w.city, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void tst_ErrorProvider::markFollowsItsControl() {
    Window w;
    w.errors->ShowError(w.name, QStringLiteral("x"));
    QWidget* mark = w.errors->Mark(w.name);
    const QPoint offset = mark->pos() - w.name->geometry().topRight();

    // Anchored right, the field moves when the window grows; so does its mark.
    w.name->move(212, 40);
    QCOMPARE(mark->pos() - w.name->geometry().topRight(), offset);
    // A wider field pushes it along.
    w.name->resize(300, 22);
    QCOMPARE(mark->pos() - w.name->geometry().topRight(), offset);

    w.name->hide();
    QVERIFY(!mark->isVisible());
    w.name->show();
    QVERIFY(mark->isVisible());
}

void tst_ErrorProvider::markGoesWithADeletedControl() {
    Window w;
    w.errors->ShowError(w.name, QStringLiteral("x"));
    delete w.name;
    QVERIFY(w.window.findChildren<QWidget*>(QStringLiteral("ErrorMark")).isEmpty());
    w.errors->ClearAll(); // nothing left to clear, nothing to crash
}

QTEST_MAIN(tst_ErrorProvider)
#include "tst_errorprovider.moc"
