#include "app/SleepNotification.h"

#include "app/AppCore.h"
#include "base/Guard.h"

#include <QVariant>

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

enum class Action { None, Connect, Disconnect };

struct PowerMessage {
    qint64 message;
    Action action;
};

// What each power message does to the database; any other number does nothing.
// A called-off power-off opens the database again: it was closed when the
// power-off was announced, and the program goes on running.
constexpr PowerMessage kPowerMessages[] = {
    {SleepNotification::kCanSystemPowerOff, Action::None},
    {SleepNotification::kCanSystemSleep, Action::None},
    {SleepNotification::kSystemHasPoweredOn, Action::Connect},
    {SleepNotification::kSystemWillNotPowerOff, Action::Connect},
    {SleepNotification::kSystemWillPowerOff, Action::Disconnect},
    {SleepNotification::kSystemWillNotSleep, Action::None},
    {SleepNotification::kSystemWillPowerOn, Action::None},
    {SleepNotification::kSystemWillRestart, Action::Disconnect},
    {SleepNotification::kSystemWillSleep, Action::Disconnect},
};

} // namespace

SleepNotification::SleepNotification(AppCore& core, QObject* parent)
    : SleepNotification(core, QDBusConnection::systemBus(), parent) {}

SleepNotification::SleepNotification(AppCore& core, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), mCore(core), mBus(bus) {
    if (!mBus.isConnected())
        return;
    // Only logind's own signals count: naming the service makes the bus deliver
    // nothing that another program sends under the same names.
    mListening =
        mBus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"), this,
                     SLOT(onPrepareForSleep(bool))) &&
        mBus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("PrepareForShutdown"),
                     this, SLOT(onPrepareForShutdown(bool)));
    takeInhibitor();
}

SleepNotification::~SleepNotification() = default;

bool SleepNotification::Event_Sleep(qint64 message) {
    for (const PowerMessage& entry : kPowerMessages) {
        if (entry.message != message)
            continue;
        // A backup or a restore holds the connection, or has closed it for a
        // moment to replace the file: sleep leaves it to them.
        if (mCore.databaseBusy())
            break;
        switch (entry.action) {
        case Action::None:
            break;
        case Action::Connect:
            // An open connection stays: replacing it would throw away whatever
            // is under way on it.
            if (!mCore.hasDB() || !mCore.DB().isOpen())
                mCore.DB_Connect();
            break;
        case Action::Disconnect:
            // Without a database object DB_Disconnect raises, as it should.
            if (!mCore.hasDB() || mCore.DB().isOpen())
                mCore.DB_Disconnect();
            break;
        }
        break;
    }
    return false;
}

void SleepNotification::onPrepareForSleep(bool start) {
    Guard::run([&] { deliver(start ? kSystemWillSleep : kSystemHasPoweredOn, start); });
}

void SleepNotification::onPrepareForShutdown(bool start) {
    Guard::run([&] { deliver(start ? kSystemWillPowerOff : kSystemWillNotPowerOff, start); });
}

// An error of the power message ends here, reported like every error that
// nothing caught. The inhibitor is let go even when closing failed, so that
// the system does not wait for us in vain.
void SleepNotification::deliver(qint64 message, bool goingDown) {
    Guard::run([&] { Event_Sleep(message); });
    if (goingDown)
        releaseInhibitor();
    else
        takeInhibitor();
    Q_EMIT powerMessageHandled(message);
}

void SleepNotification::takeInhibitor() {
    mWantInhibitor = true;
    if (!mListening || mInhibitor.isValid() || mInhibitPending)
        return;
    // The lock is a file descriptor; a bus that cannot pass one cannot give it.
    if (!(mBus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:shutdown") << QStringLiteral("Pawtrail")
         << QStringLiteral("Closing the database") << QStringLiteral("delay");
    // Asked without waiting: the program never stands still for logind.
    mInhibitPending = mBus.callWithCallback(call, this, SLOT(onInhibitReply(QDBusMessage)),
                                            SLOT(onInhibitError(QDBusError)));
}

void SleepNotification::onInhibitReply(const QDBusMessage& reply) {
    Guard::run([&] {
        mInhibitPending = false;
        // Asleep or going down meanwhile, or held already: the descriptor
        // closes with the reply.
        if (!mWantInhibitor || mInhibitor.isValid())
            return;
        const auto lock = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
        if (lock.isValid())
            mInhibitor = lock;
    });
}

void SleepNotification::onInhibitError(const QDBusError&) {
    // No logind, or it refused: the database is then closed without delaying
    // the system, as well as it can be.
    Guard::run([&] { mInhibitPending = false; });
}

// Closing the descriptor tells logind that we are ready.
void SleepNotification::releaseInhibitor() {
    mWantInhibitor = false;
    mInhibitor = QDBusUnixFileDescriptor();
}
