// The line of a failed write: the operation and the table or thing in fixed
// English, a colon and a blank, the reason as given; the same in every
// interface language.

#include "db/WriteErrors.h"
#include "text/Catalogue.h"

#include <QTest>

class tst_WriteErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Catalogue::setInterfaceLanguage(QStringLiteral("en")); }

    void line_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("line");
        using namespace WriteErrors;
        QTest::newRow("insert") << int(Inserting) << "files"
                                << "Error inserting into files: ";
        QTest::newRow("update") << int(Updating) << "pet"
                                << "Error updating pet: ";
        QTest::newRow("delete from") << int(DeletingFrom) << "people"
                                     << "Error deleting from people: ";
        QTest::newRow("delete") << int(Deleting) << "treatment"
                                << "Error deleting treatment: ";
        QTest::newRow("add") << int(Adding) << "people_x_pet"
                             << "Error adding people_x_pet: ";
        QTest::newRow("create") << int(Creating) << "contact"
                                << "Error creating contact: ";
    }

    void line() {
        QFETCH(int, operation);
        QFETCH(QString, what);
        QFETCH(QString, line);
        const auto op = WriteErrors::Operation(operation);
        for (const char* language : {"en", "de"}) {
            Catalogue::setInterfaceLanguage(QString::fromLatin1(language));
            QCOMPARE(WriteErrors::line(op, what, QStringLiteral("disk I/O error")),
                     line + QStringLiteral("disk I/O error"));
        }
        // Without the blank after the colon, where that line has none.
        QCOMPARE(WriteErrors::line(op, what, QStringLiteral("x"), WriteErrors::Gap::None),
                 line.chopped(1) + QLatin1Char('x'));
    }
};

QTEST_GUILESS_MAIN(tst_WriteErrors)
#include "tst_write_errors.moc"
