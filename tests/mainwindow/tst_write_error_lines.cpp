// A write the database refuses shows one fixed English line in every
// interface language ("Error updating breed: " and the engine's reason); a
// reason the program words itself follows in the interface language. A few
// pages and dialogs, each in English and German.

#include "FailingStatements.h"
#include "PetPageFixture.h"

#include "app/TableChanges.h"
#include "db/BreedStore.h"
#include "db/ValueListStore.h"
#include "dialogs/BreedWindow.h"
#include "dialogs/ValueWindow.h"
#include "mainwindow/pages/PrefsPage.h"
#include "text/Catalogue.h"
#include "text/strings/PagesStrings.h"

#include <QMimeData>

#include <functional>
#include <memory>

namespace {

const QString kFull = QStringLiteral("database or disk is full");

} // namespace

class TestWriteErrorLines : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;

    // Makes one write fail where the user would meet it.
    using Failure = std::function<void(PetPageFixture&)>;

    static QMap<QString, Failure> places() {
        QMap<QString, Failure> all;
        // The animal picture, dropped on an animal deleted meanwhile.
        all[QStringLiteral("picture")] = [](PetPageFixture& f) {
            const QString guid = f.add(QStringLiteral("Rex"));
            f.open(guid);
            f.db().execute(QStringLiteral("DELETE FROM pet WHERE GUID = ?"), {guid});
            QMimeData drag;
            drag.setImageData(QImage::fromData(PetFixture::photo()));
            f.page().cv_PetPic_DropObject(&drag);
        };
        // The preferences page's save, on a full disk.
        all[QStringLiteral("prefs")] = [](PetPageFixture& f) {
            f.window.DoPanel_Prefs();
            refuseStatements(QStringLiteral("UPDATE prefs"), 13, kFull); // a full disk
            f.window.prefs()->Prefs_Save();
        };
        // The value editor's insert, on a full disk.
        all[QStringLiteral("valuelist")] = [](PetPageFixture&) {
            ValueWindow dialog(*app(), Services::get());
            dialog.NewValue(QStringLiteral("Petgenre"));
            dialog.show();
            dialog.tf_Value->setText(QStringLiteral("Fish"));
            refuseStatements(QStringLiteral("INSERT INTO valuelist"), 13, kFull);
            dialog.pb_Save->click();
        };
        // The breed editor's update of a breed deleted meanwhile.
        all[QStringLiteral("breed")] = [](PetPageFixture& f) {
            const qint64 id =
                BreedStore(f.db()).insert(QStringLiteral("Cat"), QStringLiteral("Siam"));
            BreedWindow dialog(*app(), Services::get(), TableChanges::get());
            dialog.show();
            QVERIFY(dialog.EditBreed(id));
            f.db().execute(QStringLiteral("DELETE FROM breed WHERE ID = ?"), {id});
            dialog.tf_Breed->setText(QStringLiteral("Siam point"));
            dialog.pb_Save->click();
        };
        return all;
    }

private Q_SLOTS:
    void init() { m = std::make_unique<PetPageFixture>(); }
    void cleanup() {
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        Database::setTracer({});
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    void oneLineInEveryLanguage_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("gone"); // the reason: a row gone, else a full disk
        for (const char* language : {"en", "de"}) {
            QTest::addRow("animal picture, %s", language)
                << "picture" << language << "Error updating pet:" << true;
            QTest::addRow("preferences page, %s", language)
                << "prefs" << language << "Error updating prefs: " << false;
            QTest::addRow("value editor, %s", language)
                << "valuelist" << language << "Error inserting into valuelist: " << false;
            QTest::addRow("breed editor, %s", language)
                << "breed" << language << "Error updating breed: " << true;
        }
    }

    void oneLineInEveryLanguage() {
        QFETCH(QString, place);
        QFETCH(QString, language);
        QFETCH(QString, line);
        QFETCH(bool, gone);
        Catalogue::setInterfaceLanguage(language);
        places().value(place)(*m);
        Database::setTracer({});
        const QString reason = gone ? Strings::kError_RowGone(language) : kFull;
        QCOMPARE(m->services().messages, QStringList{line + reason});
        if (gone && language == QLatin1String("de"))
            QVERIFY(reason != Strings::kError_RowGone(QStringLiteral("en")));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestWriteErrorLines test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_write_error_lines.moc"
