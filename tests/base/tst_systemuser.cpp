// The author a new diary entry proposes: the person's name from the account's
// comment field, else the login name.

#include "base/SystemUser.h"

#include <QTest>

class TestSystemUser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theNameComesFromTheCommentField_data() {
        QTest::addColumn<QString>("gecos");
        QTest::addColumn<QString>("name");
        QTest::newRow("full name only") << "Anna Meyer"
                                        << "Anna Meyer";
        QTest::newRow("with room and phones") << "Anna Meyer,Room 4,555-1,555-2"
                                              << "Anna Meyer";
        QTest::newRow("umlauts") << "Jürgen Groß,,,"
                                 << "Jürgen Groß";
        QTest::newRow("empty") << ""
                               << "anna";
        QTest::newRow("commas only") << ",,,"
                                     << "anna";
        QTest::newRow("blanks") << "  ,Room 4"
                                << "anna";
    }
    void theNameComesFromTheCommentField() {
        QFETCH(QString, gecos);
        QFETCH(QString, name);
        QCOMPARE(SystemUser::nameFromGecos(gecos, "anna"), name);
    }

    // Whoever runs the tests has a name or at least a login.
    void theRunningUserHasAName() { QVERIFY(!SystemUser::fullName().isEmpty()); }
};

QTEST_GUILESS_MAIN(TestSystemUser)
#include "tst_systemuser.moc"
