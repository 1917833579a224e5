// Pictures of the program's start for a person to look at (nothing is
// compared): the main window as its first paint shows it, before the control
// centre is filled, and once its opening has ended. Runs only when
// PAWTRAIL_SCREENSHOTS names a folder; PAWTRAIL_SCREENSHOT_DATABASE may name a
// fixture file (bench/pawtrail-fixture --file) to start on instead of an
// empty shelter. The clock stands at the fixture's day, 30 June 2025.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots PAWTRAIL_SCREENSHOT_DATABASE=/tmp/100k.sqlite
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 xvfb-run -a build/tests/mainwindow/tst_start_screens

#include "FakeServices.h"
#include "Patience.h"
#include "RecordingDialogs.h"
#include "Screenshots.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "mainwindow/MainWindow.h"

#include <QEvent>
#include <QPixmap>
#include <QTest>
#include <QTimer>

namespace {

// Grabs the window once its first paint has reached the screen, before
// anything else queued after that paint runs.
class FirstPaintShot final : public QObject {
public:
    explicit FirstPaintShot(QWidget& window) : mWindow(window) { window.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !mQueued) {
            mQueued = true;
            QTimer::singleShot(0, this, [this] {
                mOpenedThen = static_cast<MainWindow&>(mWindow).isOpened();
                mShot = mWindow.grab();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    const QPixmap& shot() const { return mShot; }
    bool openedThen() const { return mOpenedThen; }

private:
    QWidget& mWindow;
    bool mQueued = false;
    bool mOpenedThen = true;
    QPixmap mShot;
};

} // namespace

class TestStartScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void start() {
        TestHome home;
        FakeServices services;
        RecordingDialogs dialogs;
        services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(9, 0));
        QVERIFY(Screenshots::useFixtureDatabase());
        QVERIFY(app()->Event_Open());
        {
            MainWindow window{app()->windowServices(), MainWindow::Opening::AfterFirstPaint};
            FirstPaintShot painted(window);
            window.show();
            WAIT_VERIFY(!painted.shot().isNull());
            QVERIFY(!painted.openedThen());
            QVERIFY(painted.shot().save(m_shots.file(QStringLiteral("start_first_paint"))));
            WAIT_VERIFY(window.isOpened());
            QVERIFY(m_shots.save(window, QStringLiteral("start_opened")));
            window.close();
        }
        app()->DB().close();
        app()->ReleaseDataFolder();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestStartScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_screens.moc"
