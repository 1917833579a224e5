// The application object: the start and the end of the program, the dark
// appearance and the window services.

#include "app/ModernPreferences.h"
#include "app/SleepNotification.h"
#include "app/widgets/App.h"
#include "base/SafeFiles.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FakeServices.h"
#include "TestHome.h"

#include <QFile>

#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cerrno>

#include <memory>

namespace {

QString prefsFile() {
    return AppCore::dataFolder() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
}

// The preferences cannot be written: their file name is a link into a folder
// that does not exist (this works for root too, unlike a read-only folder).
// Every write of the preferences file fails as on a read-only disk.
void makePreferencesUnwritable() {
    SafeFiles::AtomicFile::setFaultHook([](SafeFiles::AtomicFile::Step step, const QString& path) {
        return step == SafeFiles::AtomicFile::Step::Open && path == prefsFile() ? EROFS : 0;
    });
}

} // namespace

class TestApp : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;
    App* m_app = nullptr;

private Q_SLOTS:
    void initTestCase() { m_app = app(); }
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        qunsetenv("LC_ALL");
        qputenv("LANG", "en_US.UTF-8");
    }
    void cleanup() {
        SafeFiles::AtomicFile::setFaultHook({});
        if (m_app->hasDB())
            m_app->DB().close();
        m_app->ReleaseDataFolder(); // before the test's home goes
        m_services.reset();
        m_home.reset();
    }

    void firstStartRunsInOrderAndSilently() {
        QVERIFY(m_app->Event_Open());
        QVERIFY(m_services->messages.isEmpty());
        QVERIFY(QFile::exists(prefsFile()));
        QVERIFY(m_app->mIsConnected);
        QCOMPARE(m_app->mCountry, QStringLiteral("DE"));
        QVERIFY(m_app->sleep()); // created after the database, kept for the run
        QVERIFY(m_app->quitOnLastWindowClosed());

        // A second start loads what the first one wrote and saves nothing.
        QFile file(prefsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        m_app->DB().close();
        QVERIFY(m_app->Event_Open());
        QVERIFY(m_services->messages.isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void invalidPreferencesGetTheDefaults() {
        QDir().mkpath(AppCore::dataFolder());
        QFile file(prefsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"Nav_Animal\": fal");
        file.close();
        QVERIFY(m_app->Event_Open());
        QVERIFY(m_services->messages.isEmpty());
        QFile again(prefsFile());
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(again.readAll()).object().size(), 8);
    }

    // Unwritable preferences: one message at the start (when the defaults are
    // written) and one at the end; the program starts all the same.
    void unwritablePreferencesAreReportedTwice() {
        makePreferencesUnwritable();
        const bool started = m_app->Event_Open();
        QVERIFY2(started, qPrintable(m_services->messages.join(QLatin1Char('|')) +
                                     QString::number(m_services->alerts.size())));
        QCOMPARE(m_services->messages, QStringList{Strings::kError_PrefsWrite()});
        QVERIFY(m_app->mIsConnected);

        m_app->Event_Close();
        QCOMPARE(m_services->messages, QStringList(2, Strings::kError_PrefsWrite()));
        // The reason is told beside it.
        QVERIFY(m_services->explanations.last().startsWith(Strings::kError_WriteReadOnly()));
    }

    void theEndSavesThePreferences() {
        QVERIFY(m_app->Event_Open());
        ModernPreferences::Preferences()->Set(QStringLiteral("MainWindowTop"), qint64(321));
        m_app->Event_Close();
        QFile file(prefsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll())
                     .object()
                     .value(QStringLiteral("MainWindowTop"))
                     .toInt(),
                 321);
        QVERIFY(m_services->messages.isEmpty());
    }

    void aDatabaseThatWillNotOpenEndsTheStart() {
        QDir().mkpath(AppCore::dataFolder());
        QFile junk(AppCore::databasePath());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!m_app->Event_Open());
        QCOMPARE(m_services->messages, QStringList{Strings::kError_DatabaseOpen()});
        QCOMPARE(m_services->messageIcons.value(0), Services::Icon::Stop);
    }

    void darkAppearanceFollowsThePalette() {
        const QPalette light = m_app->palette();
        QSignalSpy spy(m_app, &App::darkModeChanged);
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        QVERIFY(m_app->isMacOSDarkMode());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QApplication::setPalette(light);
        QVERIFY(!m_app->isMacOSDarkMode());
        QCOMPARE(spy.count(), 2);
    }

    void windowServices() {
        QWidget window;
        window.resize(400, 300);
        m_app->WindowTransparent(&window);
        QVERIFY(qAbs(window.windowOpacity() - 0.98) < 0.01); // stored in 8 bits

        m_app->WindowCenter(&window);
        const QRect screen = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        QVERIFY(frame.top() < screen.center().y() - frame.height() / 2); // above the middle
        QVERIFY(frame.top() >= screen.top());

        QVERIFY_THROWS_EXCEPTION(NilObjectError, m_app->WindowCenter(nullptr));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
