#pragma once

// One exchange of the shelter's account registration with the registry: the
// form's values as they stood when Register was pressed (the snapshot), the
// request built from them, and the handling of the answer. It lives until the
// answer has been handled, also when the dialog that started it has closed:
// an acceptance is stored and its message shown whether or not the dialog is
// still there. There is at most one at a time in the whole program
// (running()): a second request could register a second account, so a
// dialog opened meanwhile waits for this one.
//
// The answer:
// - accepted (HTTP 200, ReturnCode 0, a key): the snapshot and the key become
//   the `tasso` table's only row before the registry's message is shown; a
//   refused write offers Retry. The key and the snapshot's e-mail address
//   become App's tasso_key and tasso_email. finished(true) once the row is
//   stored.
// - refused (200, another ReturnCode): a beep and the registry's message.
// - an error answer (another status with a Message): a beep and a caution
//   dialog with the message, the fixed explanation and one Cancel button.
// - unreadable (also one too large to read): a beep and a caution message
//   naming the HTTP status.
// - no answer, or none before the deadline: "Error: " and the program's words
//   for the failure.
// Nothing is stored in the last four cases; finished(false).

#include "db/TassoStore.h"
#include "registry/RegistryClient.h"

#include <QObject>

class AppCore;
class Services;

class AccountRegistration final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(AccountRegistration)

public:
    // `account` is the snapshot (its key is not sent); `newAccount`: no
    // account was stored when the dialog opened (it names the failed write).
    // The key is stored through `core` and kept there for the run; what the
    // registry said goes to `services`.
    AccountRegistration(Registry::Settings settings, TassoStore::Account account, bool consent,
                        bool newAccount, AppCore& core, Services& services,
                        QObject* parent = nullptr);
    ~AccountRegistration() override;

    // The request's body, and its form for the log (without the vendor
    // password).
    QByteArray body() const;
    QString loggedRequest() const;

    // Sends the request and returns at once. The exchange deletes itself
    // after finished(). Only while running() is nullptr.
    void start();

    // The exchange under way, or nullptr.
    static AccountRegistration* running();

    Registry::RegistryConnection* connection() const { return mConnection; }
    const TassoStore::Account& account() const { return mAccount; }

Q_SIGNALS:
    // Before an answer is acted on: its log entry.
    void answerLogged(const QString& entry);
    // The exchange is over; `stored`: the account row was written.
    void finished(bool stored);

private:
    void contentReceived(const QUrl& url, int status, const QByteArray& body);
    void transportError(const QString& message);
    void unreadable(int status);
    bool store(const QString& key);
    void end(bool stored);

    AppCore& mCore;
    Services& mServices;
    Registry::Settings mSettings;
    TassoStore::Account mAccount;
    bool mConsent;
    bool mNewAccount;
    Registry::RegistryConnection* mConnection;
};
