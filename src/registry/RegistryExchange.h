#pragma once

// What the account's and an animal's registration with the registry share:
// one request sent, its answer awaited on a connection of its own and
// handled without a window. An exchange lives until its answer has been
// handled, also when the dialog that started it has closed: a request the
// registry may already have is never given up, so that what it accepts is
// still stored. Of each kind there is at most one at a time in the whole
// program (running() of the kind), and a dialog opened meanwhile waits for
// it.
//
// The answers every exchange handles alike:
// - refused (200, another ReturnCode): a beep and the registry's message.
// - an error answer (another status with a Message): a beep and a caution
//   dialog with the message, the fixed explanation and one Cancel button.
// - unreadable (also one too large to read): a beep and a caution message
//   naming the HTTP status.
// - no answer, or none before the deadline: "Error: " and the program's
//   words for the failure.
// Each ends the exchange with finished(false); an acceptance is the kind's
// own.

#include "registry/RegistryClient.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class Services;

class RegistryExchange : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(RegistryExchange)

public:
    ~RegistryExchange() override;

    Registry::RegistryConnection* connection() const { return mConnection; }

Q_SIGNALS:
    // The exchange is over (it deletes itself afterwards); `stored`: what
    // the registry accepted is stored.
    void finished(bool stored);

protected:
    // `running` is the kind's one slot: it holds the exchange from its send
    // until its end.
    RegistryExchange(QPointer<RegistryExchange>& running, Services& services, QObject* parent);

    // Takes the kind's slot and sends; returns at once.
    void send(const QByteArray& method, const QUrl& url, const QByteArray& body);
    // Tells a refusal, an error answer or an unreadable answer and ends the
    // exchange; true (nothing done) for an acceptance.
    bool accepted(const Registry::Answer& answer, int status);
    void unreadable(int status);
    // Frees the kind's slot, then finished(stored).
    void end(bool stored);

    Services& mServices;

private:
    virtual void contentReceived(const QUrl& url, int status, const QByteArray& body) = 0;
    void transportError(const QString& message);

    QPointer<RegistryExchange>& mRunning;
    Registry::RegistryConnection* mConnection;
};
