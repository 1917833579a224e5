// A quit signal while one of the desktop's file dialogs is open (Qt's own
// QFileDialog through the program's desktop services): the dialog closed by
// the signal, its question about replacing a file closed unanswered, or the
// dialog confirmed at the very moment the signal comes. Whichever, the
// command takes nothing: the viewer's Save and a stored file's save write
// no file (an older one stays as it was), the CSV export writes none, the
// logo, the picture and the attachment choices store nothing, the bug
// report's save writes no file and the import loads nothing.

#include "FakeServices.h"
#include "FrontWindows.h"
#include "ListData.h"
#include "PdfPages.h"
#include "StartedProgram.h"
#include "TestFiles.h"

#include "app/StoredFiles.h"
#include "app/TableChanges.h"
#include "app/widgets/App.h"
#include "app/widgets/DesktopServices.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/QRV_winBugReporter.h"
#include "app/widgets/myListBox.h"
#include "db/ExportStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/TestWindow.h"
#include "exchange/widgets/ExportCommand.h"
#include "exchange/widgets/ImportWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetPage.h"
#include "mainwindow/pages/PetPictureList.h"
#include "mainwindow/pages/PrefsPage.h"
#include "pdf/widgets/PDFViewer.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// What happens to the dialog.
enum class Way {
    Closed,    // the signal closes it
    Question,  // it is confirmed over a file that exists, the signal closes its question
    Confirmed, // it is confirmed as the signal comes
};

// The desktop's services in place of the test's while it lives.
class Desktop {
public:
    Desktop() : mPrevious(Services::install(&services)) {}
    ~Desktop() { Services::install(mPrevious); }
    Q_DISABLE_COPY(Desktop)
    DesktopServices services;

private:
    Services* mPrevious;
};

// Plays the file dialog once it is in front and active: chooses `path` in
// it and ends the services' attendance as `way` says. Whether the choice
// took is kept for the row to check; a dialog still shown once the Player
// has confirmed it is closed as the signal would close it, so that a choice
// that did not take fails the row and holds nothing open.
class Player final {
public:
    Player(Services& services, Way way, QString path)
        : mServices(services), mWay(way), mPath(std::move(path)) {}
    int dialogs = 0;
    int questions = 0;
    bool took = false; // the dialog's selected file was `path`
    // Plays any other window in front (the one that opens the dialog).
    std::function<void(QWidget& front)> other;

private:
    void signalComes() {
        mServices.endUnattended();
        closeAsAQuitSignal();
    }
    // As its button does; then, if it is still shown (a choice that did not
    // take: an empty box does nothing), as the signal does.
    void confirm(QFileDialog& dialog) {
        const QPointer<QFileDialog> shown(&dialog);
        static_cast<QDialog&>(dialog).accept();
        if (shown && shown->isVisible())
            signalComes();
    }

    void step(QWidget* front) {
        if (other && !qobject_cast<QFileDialog*>(front) && !qobject_cast<QMessageBox*>(front)) {
            other(*front);
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(front);
            dialog && dialog != mDialog && readyForAChoice(*dialog)) {
            mDialog = dialog;
            ++dialogs;
            took = chooseFile(*dialog, mPath);
            if (mWay == Way::Closed) {
                signalComes();
            } else if (mWay == Way::Confirmed) {
                mServices.endUnattended();
                confirm(*dialog);
            } else {
                // Later, from the event loop: its question waits in a loop
                // of its own, not in this step.
                QTimer::singleShot(0, dialog, [this, dialog] { confirm(*dialog); });
            }
        } else if (auto* question = qobject_cast<QMessageBox*>(front);
                   question && mDialog && question->parentWidget() &&
                   question->parentWidget()->window() == mDialog) {
            ++questions;
            signalComes();
        }
    }

    Services& mServices;
    Way mWay;
    QString mPath;
    QPointer<QFileDialog> mDialog;
    FrontWatch mWatch{[this](QWidget& front) {
        step(&front);
        return true;
    }};
};

qint64 count(Database& db, const QString& table) {
    return db.select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
        .integer(0, QStringLiteral("n"));
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestQuitFileDialogs : public QObject {
    Q_OBJECT

    static void ways(const char* command, bool saves) {
        QTest::addRow("%s, closed", command) << QString::fromLatin1(command) << Way::Closed;
        if (saves)
            QTest::addRow("%s, its question closed", command)
                << QString::fromLatin1(command) << Way::Question;
        QTest::addRow("%s, confirmed as the signal comes", command)
            << QString::fromLatin1(command) << Way::Confirmed;
    }

    // The rows share one started program (its start takes the time).
    std::unique_ptr<StartedProgram> m_program;

private Q_SLOTS:
    void initTestCase() { m_program = std::make_unique<StartedProgram>(); }
    void cleanupTestCase() { m_program.reset(); }

    void cleanup() {
        for (QWidget* window : app()->openWindows())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The save dialogs: no file is written, an older one stays as it was,
    // nothing is left beside it.
    void aSaveDialogAtASignalWritesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Way>("way");
        for (const char* command :
             {"the viewer's Save", "a stored file's save", "CSV export", "the bug report's save"})
            ways(command, true);
    }
    void aSaveDialogAtASignalWritesNothing() {
        QFETCH(QString, command);
        QFETCH(Way, way);
        StartedProgram& program = *m_program;
        ListData::pet(program.db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        const QTemporaryDir chosen; // the folder the dialog is aimed at
        const QString folder = chosen.path();
        const QString target = QDir(folder).filePath(QStringLiteral("target.csv"));
        if (way == Way::Question)
            QVERIFY(writeFile(target, "older"));
        const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
        const QString shown = QDir(program.home.path()).filePath(QStringLiteral("shown.pdf"));
        writePdfPages(shown, 2);

        Desktop desktop;
        Player player(desktop.services, way, target);
        if (command == QLatin1String("the viewer's Save")) {
            QPointer<PDFViewer> viewer = PDFViewer::RunShared(
                shown, {Services::installed(), PrintDialogs::installed(), app()});
            QVERIFY(viewer);
            viewer->SaveButton->click();
            viewer->close();
        } else if (command == QLatin1String("a stored file's save")) {
            StoredFiles::saveBack(Services::installed(), QStringLiteral("stored.file"),
                                  [] { return std::optional<QByteArray>("stored"); });
        } else if (command == QLatin1String("CSV export")) {
            ExportCommand::run(*app(), ExportStore::Table::Pet);
        } else {
            // Its Save closes it and then asks for the file.
            QRV_winBugReporter reporter(Services::installed());
            bool pressed = false;
            player.other = [&pressed](QWidget& front) {
                auto* shown = qobject_cast<QRV_winBugReporter*>(&front);
                if (!shown || pressed)
                    return;
                pressed = true;
                shown->findChild<QPlainTextEdit*>(QStringLiteral("userDescription"))
                    ->setPlainText(QStringLiteral("It stopped."));
                auto* save = shown->findChild<QPushButton*>(QStringLiteral("btnSave"));
                QTimer::singleShot(0, save, [save] { save->click(); });
            };
            reporter.askToSend(QStringLiteral("RuntimeException: DatabaseError"),
                               QStringLiteral("MainWindow::Pet_Save()"),
                               QStringLiteral("MainWindow::Pet_Save()"));
            QVERIFY(pressed);
        }
        QVERIFY2(player.took, "the file was not chosen in the dialog");
        QCOMPARE(player.dialogs, 1);
        QCOMPARE(player.questions, way == Way::Question ? 1 : 0);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 listing);
        if (way == Way::Question)
            QCOMPARE(readFile(target), QByteArray("older"));
    }

    // The choices of a file to take in: nothing is stored.
    void aChoiceAtASignalTakesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Way>("way");
        for (const char* command : {"the logo", "a picture", "an attachment", "the import's file"})
            ways(command, false);
    }
    void aChoiceAtASignalTakesNothing() {
        QFETCH(QString, command);
        QFETCH(Way, way);
        StartedProgram& program = *m_program;
        const QString pet =
            ListData::pet(program.db(), {{QStringLiteral("name"), QStringLiteral("Rex")}});
        const QString chosen = QDir(program.home.path()).filePath(QStringLiteral("chosen.png"));
        QImage picture(480, 320, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        QVERIFY(picture.save(chosen, "PNG"));
        const qint64 pictures = count(program.db(), QStringLiteral("picture"));

        Desktop desktop; // before the window, whose pages keep the services of its making
        MainWindow window{app()->windowServices()};
        Player player(desktop.services, way, chosen);
        if (command == QLatin1String("the logo")) {
            window.DoPanel_Prefs();
            PrefsPage* page = window.prefs();
            page->cv_Logo_DoubleClick(5, 5);
            QVERIFY(page->logo().isNull());
            QVERIFY(!page->pb_SavePrefs->isEnabled());
        } else if (command == QLatin1String("a picture")) {
            window.mCurrentPetGUID = pet;
            window.pet()->pictureList->sg_Picture_Pressed(0);
            QCOMPARE(count(program.db(), QStringLiteral("picture")), pictures);
        } else if (command == QLatin1String("an attachment")) {
            TestWindow record(*app(), Services::installed());
            record.NewTest(pet);
            const qint64 files = count(program.db(), QStringLiteral("files"));
            record.mPanel->sg_File_Pressed(0);
            QCOMPARE(count(program.db(), QStringLiteral("files")), files);
            QCOMPARE(record.mPanel->lb_File->RowCount(), 0);
        } else {
            ImportWindow* import =
                ImportWindow::instance(*app(), Services::installed(), TableChanges::get(), *app());
            QVERIFY(import);
            import->pb_File->click();
            QVERIFY(!import->isLoading());
            QCOMPARE(import->lb_Import->RowCount(), 0);
            import->close();
        }
        QVERIFY2(player.took, "the file was not chosen in the dialog");
        QCOMPARE(player.dialogs, 1);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestQuitFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit_file_dialogs.moc"
