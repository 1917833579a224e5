// Pictures of the control centre, the medicine plan with its schedules' menu
// and the intake and rehome page with a row's menu, for a person to look at
// (nothing is compared). Runs only when PAWTRAIL_SCREENSHOTS names a folder
// and PAWTRAIL_SCREENSHOT_DATABASE a fixture file (bench/pawtrail-fixture
// --file): the lists' rows and a row's menu need a shelter with animals, so
// without one it skips. The clock stands at the fixture's day, 30 June 2025.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots PAWTRAIL_SCREENSHOT_DATABASE=/tmp/1000.sqlite
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 xvfb-run -a build/tests/mainwindow/tst_medic_inout_screens

#include "FakeServices.h"
#include "Patience.h"
#include "RecordingDialogs.h"
#include "RecordingPrints.h"
#include "Screenshots.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "controls/PictureButton.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/InOutPage.h"
#include "mainwindow/pages/MedicPage.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

class TestMedicInOutScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    QString file(const QString& name) const { return m_shots.file(name); }
    [[nodiscard]] bool save(QWidget& widget, const QString& name) {
        return m_shots.save(widget, name);
    }
    // The window with an open menu drawn over it where the menu stands.
    void saveWithMenu(QWidget& window, QMenu& menu, const QPoint& at, const QString& name) {
        menu.popup(window.mapToGlobal(at));
        WAIT_EXPOSED(&menu);
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
        painter.end();
        menu.hide();
        QVERIFY2(picture.save(file(name)), qPrintable(file(name)));
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        if (qEnvironmentVariableIsEmpty("PAWTRAIL_SCREENSHOT_DATABASE"))
            QSKIP("PAWTRAIL_SCREENSHOT_DATABASE names no fixture file: the pictures show rows "
                  "and a row's menu (make one with bench/pawtrail-fixture --file)");
    }

    void pages() {
        TestHome home;
        FakeServices services;
        RecordingDialogs dialogs;
        RecordingPrints prints;
        services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(9, 0));
        QVERIFY(Screenshots::useFixtureDatabase());
        QVERIFY(app()->Event_Open());
        {
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            QVERIFY(save(window, QStringLiteral("medic_control_centre")));

            window.DoPanel_Medic();
            MedicPage* medic = window.medicPlan();
            medic->lb_MedicPanel->setListIndex(2);
            QVERIFY(save(window, QStringLiteral("medic_plan")));
            QMenu* menu = medic->pb_MedicPrint->Menu();
            const QPoint button = medic->pb_MedicPrint->mapTo(&window, QPoint(0, 0));
            saveWithMenu(window, *menu, button + QPoint(0, -menu->sizeHint().height()),
                         QStringLiteral("medic_plan_menu"));
            QMenu* week = menu->actions().last()->menu();
            saveWithMenu(window, *week, button + QPoint(0, -week->sizeHint().height()),
                         QStringLiteral("medic_plan_menu_week"));

            window.DoPanel_InOut();
            InOutPage* inOut = window.inOut();
            inOut->tp_InOut->setCurrentIndex(0);
            QVERIFY(save(window, QStringLiteral("inout_intakes")));
            QMenu rowMenu;
            inOut->lb_IOIntake_ConstructContextualMenu(&rowMenu, 1);
            const QPoint row = inOut->lb_IOIntake->mapTo(&window, QPoint(300, 60));
            saveWithMenu(window, rowMenu, row, QStringLiteral("inout_intake_menu"));
            inOut->tp_InOut->setCurrentIndex(1);
            QVERIFY(save(window, QStringLiteral("inout_rehomes")));
            window.close();
        }
        app()->DB().close();
        app()->ReleaseDataFolder();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestMedicInOutScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_medic_inout_screens.moc"
