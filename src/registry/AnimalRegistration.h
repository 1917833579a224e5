#pragma once

// The registration of one animal with the TASSO pet registry, without a
// window:
//
// - the registry's codes for species, sex and neutering, looked up from the
//   shelter's texts in German or English whatever the interface language
//   (whole texts, letter case ignored, composed and decomposed letters alike);
// - the request: POST /v3/Animals for a new registration, PUT
//   /v3/Animals/<reference> for a change of one (the reference must be a
//   whole number; nothing else ever reaches the path), with its JSON body in
//   the registry's member order;
// - AnimalRegistration, one exchange (RegistryExchange: it outlives its
//   dialog, and there is at most one at a time in the whole program, since
//   a second request for an animal could register it twice): the dialog's
//   values as they stood when Register was pressed (the snapshot), the
//   request, and the acceptance.
//
//   accepted (HTTP 200, ReturnCode 0): the reference is the answer's
//     InternalReferenceId, or the one stored for the animal when the answer
//     says 0; it is written with "Tasso" and today into exactly the animal's
//     row, then the program's success message names the animal and the
//     reference. A reference that is still 0 stores nothing and is reported
//     as an unreadable answer; a write that changes no row (the animal went
//     away) or fails shows the failed-write message.
//   Every other answer: RegistryExchange.
//   finished(true) only after the row was written; then stored(pet).

#include "registry/RegistryExchange.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

class DatabaseProvider;
class Services;

namespace Registry {

// ---- codes
// The species code of a genre text ("Hund", "Cat"...); nothing when no row
// of the table holds the text.
std::optional<QString> speciesCode(const QString& genre);
// 1 male, 2 female, 0 anything else.
int genderCode(const QString& sex);
// 1 neutered, 0 anything else.
int neuteredCode(const QString& neutered);
// Whether two texts are equal as the codes compare them: whole texts,
// letter case ignored, composed and decomposed letters alike.
bool sameText(const QString& a, const QString& b);

// ---- the request
enum AnimalTask { NewRegistration = 1, ChangeRegistration = 7 };
enum AnimalChange { NoChange = 0, HolderChange = 100, PetChange = 110 };

struct AnimalHolder {
    QString companyOrganization;
    QString salutation;
    QString title;
    QString lastname;
    QString firstname;
    QString street;
    QString country;
    QString postalCode;
    QString city;
    QString fon1IntAreaCode;
    QString fon1AreaCode;
    QString fon1;
    QString fonMobileIntAreaCode;
    QString fonMobileAreaCode;
    QString fonMobile;
    QString email;
};

struct AnimalData {
    QString genre; // as the popups show them; the codes come from these
    QString sex;
    QString neutered;
    QString breed;
    QDate dateOfBirth; // invalid: none
    QString name;
    QString colour;
    QString marks;
    QString transponder;
};

struct AnimalRequest {
    int task = NewRegistration;
    int changeTask = NoChange;
    QString accountEmail; // the shelter's registry account
    QString registrationKey;
    QString confirmationEmail;
    bool consentUser = false;   // UserAuthenticationDataProcessing
    bool consentHolder = false; // PetHolderDataProcessing
    bool consentInfo = false;   // PetHolderOption1
    AnimalData animal;
    AnimalHolder holder;
    bool registrationForOrg = false;
    bool postalConfirmation = false;
};

// "d.M.yyyy" without leading zeros; empty for no date.
QString dateOfBirthText(const QDate& date);
// The body: 10 members for a new registration, 14 for a change.
QByteArray animalRegistrationBody(const AnimalRequest& request, const Settings& settings);
// Whether `reference` may stand in a change's path: a whole number.
bool validReference(const QString& reference);
// POST /v3/Animals (task 1), PUT /v3/Animals/<reference> (task 7 with a
// valid reference); nothing otherwise.
struct AnimalTarget {
    QByteArray method;
    QUrl url;
};
std::optional<AnimalTarget> animalTarget(const Settings& settings, int task,
                                         const QString& reference);

// ---- the answer
// The number at the start of a stored reference (0 when there is none).
qint64 storedReference(const QString& reference);
// `text` with every "$petname$" and "$refkey$" (letter case ignored)
// replaced in one pass: a name that holds "$refkey$" stays as it is.
QString fillSuccess(const QString& text, const QString& name, qint64 reference);

} // namespace Registry

class AnimalRegistration final : public RegistryExchange {
    Q_OBJECT
    Q_DISABLE_COPY(AnimalRegistration)

public:
    // What the answer is stored for: the animal's row, the reference stored
    // for it when Register was pressed, and its name as the dialog showed it.
    struct Snapshot {
        QString petGUID;
        QString refID;
        QString name;
    };

    // The answer is stored through `database`; what the registry said goes
    // to `services`.
    AnimalRegistration(Registry::Settings settings, Registry::AnimalRequest request,
                       Snapshot snapshot, DatabaseProvider& database, Services& services,
                       QObject* parent = nullptr);
    ~AnimalRegistration() override;

    QByteArray body() const;
    const Snapshot& snapshot() const { return mSnapshot; }

    // Sends the request and returns at once; false (nothing sent) when the
    // task and reference give no address. The exchange deletes itself after
    // finished(). Only while running() is nullptr.
    bool start();

    // The exchange under way, or nullptr.
    static AnimalRegistration* running();

Q_SIGNALS:
    // The animal's row holds the registration (its GUID).
    void stored(const QString& pet);

private:
    void contentReceived(const QUrl& url, int status, const QByteArray& body) override;

    DatabaseProvider& mDatabase;
    Registry::Settings mSettings;
    Registry::AnimalRequest mRequest;
    Snapshot mSnapshot;
};
