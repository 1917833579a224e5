/*
 * Carries one registry request from its send to its end and tells the user of every outcome but an
 * acceptance. send() takes the shared slot, and the connection's three signals lead to the kind's
 * contentReceived(), to transportError() or to unreadable(). Each failure path meets in end(),
 * which frees the slot, reports and schedules the deletion.
 */
#include "registry/RegistryExchange.h"

#include "base/Guard.h"
#include "base/Services.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/RegistryStrings.h"

RegistryExchange::RegistryExchange(QPointer<RegistryExchange>& running, Services& services,
                                   QObject* parent)
    : QObject(parent), mServices(services), mRunning(running),
      mConnection(new Registry::RegistryConnection(this)) {
    Guard::connect(mConnection, &Registry::RegistryConnection::ContentReceived, this,
                   [this](const QUrl& url, int status, const QByteArray& body) {
                       contentReceived(url, status, body);
                   });
    Guard::connect(mConnection, &Registry::RegistryConnection::Error, this,
                   &RegistryExchange::transportError);
    Guard::connect(mConnection, &Registry::RegistryConnection::Unreadable, this,
                   &RegistryExchange::unreadable);
}

RegistryExchange::~RegistryExchange() = default;

void RegistryExchange::send(const QByteArray& method, const QUrl& url, const QByteArray& body) {
    Q_ASSERT(!mRunning);
    // Taken before the connection sends, so that an end() reached from within that call would find
    // the slot to free.
    mRunning = this;
    mConnection->send(method, url, body);
}

bool RegistryExchange::accepted(const Registry::Answer& answer, int status) {
    switch (answer.kind) {
    case Registry::Answer::Kind::Accepted:
        // The exchange stays open and keeps its slot: the caller must reach end() itself once it
        // has dealt with the acceptance.
        return true;
    case Registry::Answer::Kind::Refused:
        mServices.beep();
        mServices.message(answer.message);
        break;
    case Registry::Answer::Kind::ErrorAnswer:
        mServices.beep();
        mServices.alert(Services::Icon::Caution, answer.message, Strings::kTasso_RegisterError(),
                        Strings::kCancel());
        break;
    case Registry::Answer::Kind::Unreadable:
        Registry::tellUnreadable(mServices, status);
        break;
    }
    end(false);
    return false;
}

void RegistryExchange::unreadable(int status) {
    Registry::tellUnreadable(mServices, status);
    end(false);
}

void RegistryExchange::transportError(const QString& message) {
    mServices.message(QStringLiteral("Error: ") + message);
    end(false);
}

void RegistryExchange::end(bool stored) {
    // Over before anyone hears of it: a dialog told may start the next one.
    if (mRunning == this)
        mRunning = nullptr;
    Q_EMIT finished(stored);
    // Not a plain delete: end() can run inside a signal of mConnection, a child of this object
    // that must outlive its own emit.
    deleteLater();
}
