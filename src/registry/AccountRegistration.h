#pragma once

// One exchange of the shelter's account registration with the registry
// (RegistryExchange: it outlives its dialog, at most one at a time in the
// whole program, since a second request could register a second account):
// the form's values as they stood when Register was pressed (the snapshot),
// the request built from them, and the handling of the acceptance.
//
// Accepted (HTTP 200, ReturnCode 0, a key): the snapshot and the key become
// the `tasso` table's only row before the registry's message is shown; a
// refused write offers Retry. The key and the snapshot's e-mail address
// become the run's (RunValues::takeAccount). finished(true) once the row is
// stored. Every other answer: RegistryExchange.

#include "db/TassoStore.h"
#include "registry/RegistryExchange.h"

class DatabaseProvider;
class Services;

namespace Registry {
class RunValues;
}

class AccountRegistration final : public RegistryExchange {
    Q_OBJECT
    Q_DISABLE_COPY(AccountRegistration)

public:
    // `account` is the snapshot (its key is not sent); `newAccount`: no
    // account was stored when the dialog opened (it names the failed write).
    // The key is stored in `database` and handed to `run` for the run; what
    // the registry said goes to `services`.
    AccountRegistration(Registry::Settings settings, TassoStore::Account account, bool consent,
                        bool newAccount, DatabaseProvider& database, Registry::RunValues& run,
                        Services& services, QObject* parent = nullptr);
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

    const TassoStore::Account& account() const { return mAccount; }

Q_SIGNALS:
    // Before an answer is acted on: its log entry.
    void answerLogged(const QString& entry);

private:
    void contentReceived(const QUrl& url, int status, const QByteArray& body) override;
    bool store(const QString& key);

    DatabaseProvider& mDatabase;
    Registry::RunValues& mRun;
    Registry::Settings mSettings;
    TassoStore::Account mAccount;
    bool mConsent;
    bool mNewAccount;
};
