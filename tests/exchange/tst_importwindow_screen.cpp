// The import window on a real (virtual) screen, in English and German, with a
// loaded preview: every caption fits its control, and the information text
// fits its label. The pictures are kept in the build folder
// (screenshots/import_window_<language>_<table>.png) for a person to look at.

#include "app/TableChanges.h"
#include "app/widgets/App.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "exchange/widgets/ImportWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/Catalogue.h"

#include "FakeServices.h"
#include "Patience.h"
#include "PostedEvents.h"
#include "TestHome.h"
#include "WorkbookFixtures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

class TestImportWindowScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WorkbookFixtures> m_files;

private Q_SLOTS:
    void initTestCase() {
        m_files = std::make_unique<WorkbookFixtures>(true);
        QVERIFY2(m_files->error().isEmpty(), qPrintable(m_files->error()));
    }

    void captionsFitAndPicturesAreTaken_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("workbook");
        QTest::newRow("English, animals") << "en" << 0 << "openpyxl_basic.xlsx";
        QTest::newRow("German, animals") << "de" << 0 << "openpyxl_basic.xlsx";
        QTest::newRow("German, people") << "de" << 1 << "openpyxl_people.xlsx";
    }
    void captionsFitAndPicturesAreTaken() {
        QFETCH(QString, language);
        QFETCH(int, table);
        QFETCH(QString, workbook);
        TestHome home;
        FakeServices services;
        Catalogue::setInterfaceLanguage(language);
        // The menu bar takes its texts when it is built.
        delete MainMenuBar::existing();

        ImportWindow* window =
            ImportWindow::instance(*app(), Services::get(), TableChanges::get(), *app());
        window->show();
        WAIT_EXPOSED(window);
        window->pm_Table->setListIndex(table);
        QSignalSpy finished(window, &ImportWindow::loadFinished);
        window->LoadFile(m_files->path(workbook));
        WAIT_VERIFY(!finished.isEmpty());
        QVERIFY(window->lb_Import->RowCount() > 0);
        window->lb_Import->setListIndex(0);
        QCOMPARE(window->lb_Import->ListIndex(), 0);
        // What the load and the selection posted (the list's layout and its
        // repaint) has reached the window before it is measured and pictured.
        QVERIFY(postedEventsDelivered());

        for (QPushButton* button : {window->pb_File, window->pb_Import, window->pb_Cancel}) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            const QSize needed =
                button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
            QVERIFY2(needed.width() <= button->width(),
                     qPrintable(button->objectName() + QStringLiteral(": ") + button->text()));
        }
        QVERIFY(window->pm_Table->sizeHint().width() <= window->pm_Table->width());
        QVERIFY(window->lbl_ImportInfo->heightForWidth(window->lbl_ImportInfo->width()) <=
                window->lbl_ImportInfo->height());

        const QString folder = QStringLiteral(PAWTRAIL_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        const QString name =
            QStringLiteral("%1/import_window_%2_%3.png")
                .arg(folder, language,
                     table == 0 ? QStringLiteral("pets") : QStringLiteral("people"));
        QVERIFY(window->grab().save(name));

        window->close();
        WAIT_VERIFY(!ImportWindow::existing());
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestImportWindowScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importwindow_screen.moc"
