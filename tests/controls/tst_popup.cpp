// The program's choice popup: rows from a list text, separators, SelectValue,
// the change signal for changes made in code, and a stored text that the rows
// lack.

#include "app/widgets/SelectablePopupMenu.h"

#include "app/widgets/myListBox.h" // OutOfBoundsError
#include "text/Strings.h"
#include "text/strings/ListsStrings.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

class TestPopup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsFromAListText();
    void separatorsCannotBeChosen();
    void selectValue_data();
    void selectValue();
    void changeReportsCodeAndUser();
    void keepsAStoredTextTheRowsLack();
};

void TestPopup::rowsFromAListText() {
    SelectablePopupMenu popup;
    QSignalSpy change(&popup, &SelectablePopupMenu::Change);
    // A line feed at the very end adds no row; an empty line is an empty choice.
    popup.setInitialValue(QStringLiteral("Cat\n-\n\nDog\n"));
    QCOMPARE(popup.RowCount(), 4);
    QCOMPARE(popup.List(0), QStringLiteral("Cat"));
    QVERIFY(popup.isSeparator(1));
    QCOMPARE(popup.List(1), QStringLiteral("-"));
    QVERIFY(!popup.isSeparator(2));
    QCOMPARE(popup.List(2), QString());
    QCOMPARE(popup.List(3), QStringLiteral("Dog"));
    // Filling selects nothing and reports nothing.
    QCOMPARE(popup.ListIndex(), -1);
    QCOMPARE(popup.Text(), QString());
    QCOMPARE(change.count(), 0);

    // A list of the catalogue, and a refill that replaces the rows.
    const QStringList dogs = Strings::listRows(Strings::kList_Dogs());
    QVERIFY(dogs.size() > 10);
    popup.setInitialValue(Strings::kList_Dogs());
    QCOMPARE(popup.RowCount(), dogs.size());
    QCOMPARE(popup.List(int(dogs.size()) - 1), dogs.last());
    QCOMPARE(popup.ListIndex(), -1);

    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError, popup.List(int(dogs.size())));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsError, popup.setListIndex(-2));
}

void TestPopup::separatorsCannotBeChosen() {
    SelectablePopupMenu popup;
    popup.AddRow(QStringLiteral("%"));
    popup.AddRow(QStringLiteral("-"));
    popup.AddRow(QStringLiteral("Dog"));
    popup.AddSeparator();
    QCOMPARE(popup.RowCount(), 4);

    const auto* model = qobject_cast<QStandardItemModel*>(popup.model());
    QVERIFY(model);
    QVERIFY(!(model->item(1)->flags() & Qt::ItemIsSelectable));
    QVERIFY(!(model->item(1)->flags() & Qt::ItemIsEnabled));

    popup.setListIndex(1);
    QCOMPARE(popup.ListIndex(), -1);
    // The keyboard steps over the separator.
    popup.setListIndex(0);
    QTest::keyClick(&popup, Qt::Key_Down);
    QCOMPARE(popup.ListIndex(), 2);
    QCOMPARE(popup.Text(), QStringLiteral("Dog"));
}

void TestPopup::selectValue_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("first match without regard to case") << "Cat\nDog\ndog"
                                                        << "dog" << 1;
    QTest::newRow("capitals") << "Cat\nDog\ndog"
                              << "DOG" << 1;
    QTest::newRow("first row") << "Cat\nDog\ndog"
                               << "Cat" << 0;
    QTest::newRow("unknown text") << "Cat\nDog"
                                  << "Horse" << -1;
    QTest::newRow("part of a row is no match") << "Cat\nDog"
                                               << "Do" << -1;
    QTest::newRow("empty popup") << ""
                                 << "Cat" << -1;
    QTest::newRow("empty text, first empty row") << "Cat\n\nDog\n\n"
                                                 << "" << 1;
    QTest::newRow("empty text, no empty row") << "Cat\nDog"
                                              << "" << -1;
    QTest::newRow("empty text never matches a separator") << "Cat\n-\nDog"
                                                          << "" << -1;
    QTest::newRow("\"-\" never matches a separator") << "Cat\n-\nDog"
                                                     << "-" << -1;
    QTest::newRow("filter row") << "%\n-\nDog\nCat"
                                << "%" << 0;
    QTest::newRow("after a separator") << "%\n-\nDog\nCat"
                                       << "cat" << 3;
}

void TestPopup::selectValue() {
    QFETCH(QString, rows);
    QFETCH(QString, value);
    QFETCH(int, expected);

    SelectablePopupMenu popup;
    popup.setInitialValue(rows);
    // Whatever was selected before gives way.
    if (popup.RowCount() > 0)
        popup.setListIndex(popup.RowCount() - 1);

    popup.SelectValue(value);
    QCOMPARE(popup.ListIndex(), expected);
    QCOMPARE(popup.Text(), expected >= 0 ? popup.List(expected) : QString());
    QCOMPARE(popup.KeptRow(), -1);
    QCOMPARE(popup.RowCount(), int(Strings::listRows(rows).size()));
}

void TestPopup::changeReportsCodeAndUser() {
    SelectablePopupMenu popup;
    QSignalSpy change(&popup, &SelectablePopupMenu::Change);
    popup.setInitialValue(QStringLiteral("Cat\nDog"));
    QCOMPARE(change.count(), 0);

    popup.SelectValue(QStringLiteral("Dog"));
    QCOMPARE(change.count(), 1);
    popup.SelectValue(QStringLiteral("dog")); // the same row
    QCOMPARE(change.count(), 1);
    popup.SelectValue(QStringLiteral("Horse"));
    QCOMPARE(popup.ListIndex(), -1);
    QCOMPARE(change.count(), 2);
    popup.setListIndex(0);
    QCOMPARE(change.count(), 3);
    popup.AddRow(QStringLiteral("Horse")); // adding moves nothing
    QCOMPARE(change.count(), 3);
    QTest::keyClick(&popup, Qt::Key_Down);
    QCOMPARE(popup.Text(), QStringLiteral("Dog"));
    QCOMPARE(change.count(), 4);
    popup.DeleteAllRows();
    QCOMPARE(popup.ListIndex(), -1);
    QCOMPARE(change.count(), 5);
}

void TestPopup::keepsAStoredTextTheRowsLack() {
    SelectablePopupMenu popup;
    popup.setInitialValue(QStringLiteral("Cat\nDog"));
    QSignalSpy change(&popup, &SelectablePopupMenu::Change);

    // A stored German entry in the English list: shown as an extra, marked
    // row and answered by Text(), so a save of another field keeps it.
    popup.SelectValueOrKeep(QStringLiteral("Hund"));
    QCOMPARE(popup.RowCount(), 3);
    QCOMPARE(popup.KeptRow(), 2);
    QCOMPARE(popup.ListIndex(), 2);
    QCOMPARE(popup.Text(), QStringLiteral("Hund"));
    QVERIFY(popup.itemData(2, Qt::FontRole).value<QFont>().italic());
    QCOMPARE(change.count(), 1);

    // Rows added later go before it; the user may choose another row and back.
    popup.AddRow(QStringLiteral("Horse"));
    QCOMPARE(popup.List(2), QStringLiteral("Horse"));
    QCOMPARE(popup.KeptRow(), 3);
    QCOMPARE(popup.Text(), QStringLiteral("Hund"));
    popup.setListIndex(1);
    QCOMPARE(popup.Text(), QStringLiteral("Dog"));
    popup.setListIndex(3);
    QCOMPARE(popup.Text(), QStringLiteral("Hund"));

    // The next record: another missing text reuses the row …
    popup.SelectValueOrKeep(QStringLiteral("Katze"));
    QCOMPARE(popup.RowCount(), 4);
    QCOMPARE(popup.Text(), QStringLiteral("Katze"));
    // … a text the rows hold drops it …
    popup.SelectValueOrKeep(QStringLiteral("cat"));
    QCOMPARE(popup.ListIndex(), 0);
    QCOMPARE(popup.RowCount(), 3);
    QCOMPARE(popup.KeptRow(), -1);
    // … and an empty stored text stays empty, without an extra row.
    popup.SelectValueOrKeep(QString());
    QCOMPARE(popup.ListIndex(), -1);
    QCOMPARE(popup.RowCount(), 3);

    // Plain SelectValue never keeps; a refill drops the kept row.
    popup.SelectValue(QStringLiteral("Hund"));
    QCOMPARE(popup.ListIndex(), -1);
    popup.SelectValueOrKeep(QStringLiteral("Hund"));
    QCOMPARE(popup.KeptRow(), 3);
    popup.setInitialValue(QStringLiteral("Cat\nDog"));
    QCOMPARE(popup.RowCount(), 2);
    QCOMPARE(popup.KeptRow(), -1);
    QCOMPARE(popup.Text(), QString());
}

QTEST_MAIN(TestPopup)
#include "tst_popup.moc"
