/*
 * Registers the shelter's account and keeps the key that comes back. start() sends the JSON built
 * from the account snapshot; contentReceived() logs the answer, has it read by
 * Registry::readAnswer and, if it was accepted, writes the row, passes the key to the run values,
 * shows the message and ends the exchange. store() stays in a retry dialog while the write fails,
 * so the steps after it wait for the user's choice.
 */
#include "registry/AccountRegistration.h"

#include "base/Services.h"
#include "db/Database.h"
#include "db/DatabaseProvider.h"
#include "db/WriteErrors.h"
#include "registry/RunValues.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/RegistryStrings.h"

#include <QPointer>

namespace {

// The slot the constructor hands to RegistryExchange. The animal registration has a slot of its
// own, so neither class sees the other's exchange here.
QPointer<RegistryExchange> gRunning;

Registry::UserRegistration userOf(const TassoStore::Account& a, bool consent) {
    Registry::UserRegistration user;
    user.email = a.mail;
    user.companyOrganization = a.name;
    user.salutation = a.salutation;
    user.title = a.title;
    user.lastname = a.lastname;
    user.firstname = a.firstname;
    user.streetAndNumber = a.street;
    user.country = a.country;
    user.postalCode = a.zip;
    user.city = a.city;
    user.fon = Registry::fon(a.phoneInternational, a.phonePrefix, a.phoneNumber);
    user.consentDataProcessing = consent;
    return user;
}

} // namespace

AccountRegistration::AccountRegistration(Registry::Settings settings, TassoStore::Account account,
                                         bool consent, bool newAccount, DatabaseProvider& database,
                                         Registry::RunValues& run, Services& services,
                                         QObject* parent)
    : RegistryExchange(gRunning, services, parent), mDatabase(database), mRun(run),
      mSettings(std::move(settings)), mAccount(std::move(account)), mConsent(consent),
      mNewAccount(newAccount) {}

AccountRegistration::~AccountRegistration() = default;

AccountRegistration* AccountRegistration::running() {
    // The cast holds because only this class's constructor passes out this slot; a null pointer
    // stays null.
    return static_cast<AccountRegistration*>(gRunning.data());
}

QByteArray AccountRegistration::body() const {
    return Registry::userRegistrationBody(userOf(mAccount, mConsent), mSettings, false);
}

QString AccountRegistration::loggedRequest() const {
    return QString::fromUtf8(
        Registry::userRegistrationBody(userOf(mAccount, mConsent), mSettings, true));
}

void AccountRegistration::start() {
    send(QByteArrayLiteral("POST"), QUrl(mSettings.address + QStringLiteral("/v3/Users")), body());
}

void AccountRegistration::contentReceived(const QUrl& url, int status, const QByteArray& body) {
    Q_EMIT answerLogged(Registry::answerLogEntry(url, status, body));
    const Registry::Answer answer =
        Registry::readAnswer(status, body, Registry::Expect::RegistrationKey);
    if (!accepted(answer, status))
        return;
    // The row first: a key shown as registered but not kept would be lost
    // at the next start, and the registry will not register the address
    // again.
    const bool stored = store(answer.registrationKey);
    // Done even when the write was given up: the key then serves this run, and end(false) reports
    // that no row was kept.
    mRun.takeAccount(answer.registrationKey, mAccount.mail);
    mServices.message(answer.message);
    end(stored);
}

bool AccountRegistration::store(const QString& key) {
    TassoStore::Account row = mAccount;
    row.tassoKey = key;
    // Left only by a write that succeeds or by a choice other than Services::Action. mNewAccount
    // changes the wording of the error, not the write.
    while (true) {
        try {
            TassoStore(mDatabase.database()).store(row);
            return true;
        } catch (const DatabaseError& error) {
            const QString text =
                WriteErrors::line(mNewAccount ? WriteErrors::Inserting : WriteErrors::Updating,
                                  QStringLiteral("tasso"), error.message());
            const int choice =
                mServices.alert(Services::Icon::Stop, text, Strings::kTasso_WriteFailed(),
                                Strings::kTasso_Retry(), Strings::kCancel());
            if (choice != Services::Action)
                return false;
        }
    }
}
