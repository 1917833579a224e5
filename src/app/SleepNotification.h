#pragma once

// Closes the database before the computer sleeps or shuts down and opens it
// again once the computer is back.
//
// The handler itself speaks in the power-message numbers of macOS (IOKit), the
// program's long-standing vocabulary for these events; on Linux, logind's
// PrepareForSleep and PrepareForShutdown signals are translated into them. To
// make the system wait until the database is really closed, a logind "delay"
// inhibitor is held while the computer is awake and let go once the database
// is closed. Without a system bus (or without logind) nothing of this happens,
// silently; the database then simply stays open.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>

class AppCore;

class SleepNotification : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SleepNotification)

public:
    // The power messages the handler knows (IOKit's kIOMessage... numbers).
    static constexpr qint64 kCanSystemPowerOff = 0xE0000240;
    static constexpr qint64 kCanSystemSleep = 0xE0000270;
    static constexpr qint64 kSystemHasPoweredOn = 0xE0000300;
    static constexpr qint64 kSystemWillNotPowerOff = 0xE0000260;
    static constexpr qint64 kSystemWillPowerOff = 0xE0000250;
    static constexpr qint64 kSystemWillNotSleep = 0xE0000290;
    static constexpr qint64 kSystemWillPowerOn = 0xE0000320;
    static constexpr qint64 kSystemWillRestart = 0xE0000310;
    static constexpr qint64 kSystemWillSleep = 0xE0000280;

    // Listens on the system bus.
    explicit SleepNotification(AppCore& core, QObject* parent = nullptr);
    // Listens on `bus` (tests hand in a private or an unconnected one).
    SleepNotification(AppCore& core, const QDBusConnection& bus, QObject* parent = nullptr);
    ~SleepNotification() override;

    // Acts on one power message: the database is closed before sleep, power-off
    // and restart, and opened again when the computer has powered on or a
    // power-off was called off. A connection that is already closed is not
    // closed again, and one that is open is left as it is, so nothing held in
    // it is lost. While a backup or restore runs (AppCore::databaseBusy) the
    // connection is left alone. Errors of opening and closing go to the
    // caller. Always false.
    bool Event_Sleep(qint64 message);

    // True when logind's signals reach this object.
    bool isListening() const { return mListening; }
    // True while a delay inhibitor is held.
    bool holdsInhibitor() const { return mInhibitor.isValid(); }

Q_SIGNALS:
    // A power message from the system bus has been dealt with (database and
    // inhibitor), successfully or not.
    void powerMessageHandled(qint64 message);

private Q_SLOTS:
    void onPrepareForSleep(bool start);
    void onPrepareForShutdown(bool start);
    void onInhibitReply(const QDBusMessage& reply);
    void onInhibitError(const QDBusError& error);

private:
    void deliver(qint64 message, bool goingDown);
    void takeInhibitor();
    void releaseInhibitor();

    AppCore& mCore;
    QDBusConnection mBus;
    bool mListening = false;
    // Whether an inhibitor should be held now (the computer is awake), and
    // whether one has been asked for and not answered yet.
    bool mWantInhibitor = false;
    bool mInhibitPending = false;
    QDBusUnixFileDescriptor mInhibitor;
};
