// Pictures of the control centre, both lists and the search prompt, for a
// person to look at (nothing is compared). Runs only when PAWTRAIL_SCREENSHOTS
// names a folder; PAWTRAIL_SCREENSHOT_DATABASE may name a fixture file
// (bench/pawtrail-fixture --file) to show instead of an empty shelter. The
// clock stands at the fixture's day, 30 June 2025.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots PAWTRAIL_SCREENSHOT_DATABASE=/tmp/1000.sqlite
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 xvfb-run -a build/tests/mainwindow/tst_list_screens

#include "FakeServices.h"
#include "Patience.h"
#include "RecordingDialogs.h"
#include "Screenshots.h"
#include "TestHome.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "controls/SearchControl.h"
#include "dialogs/SearchWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PeopleListPage.h"
#include "mainwindow/pages/PetListPage.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestListScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    [[nodiscard]] bool save(QWidget& widget, const QString& name) {
        return m_shots.save(widget, name);
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void pages() {
        TestHome home;
        FakeServices services;
        RecordingDialogs dialogs;
        services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(9, 0));
        QVERIFY(Screenshots::useFixtureDatabase());
        QVERIFY(app()->Event_Open());
        {
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            QVERIFY(save(window, QStringLiteral("control_centre")));

            window.DoPanel_PetList();
            QVERIFY(save(window, QStringLiteral("animal_list")));
            QTest::keyClicks(window.petList()->sc_Pet, QStringLiteral("el"));
            // Without a fixture database the list may hold fewer rows.
            myListBox& animals = *window.petList()->lb_Pet;
            if (animals.ListCount() > 2)
                animals.setListIndex(2);
            QVERIFY(save(window, QStringLiteral("animal_list_search")));

            window.DoPanel_PeopleList();
            QVERIFY(save(window, QStringLiteral("people_list")));

            SearchWindow prompt(&window);
            prompt.show();
            WAIT_EXPOSED(&prompt);
            QTest::keyClicks(prompt.sf_Search, QStringLiteral("Bel"));
            QVERIFY(save(prompt, QStringLiteral("search_prompt")));
            prompt.close();
            window.close();
        }
        app()->DB().close();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestListScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_list_screens.moc"
