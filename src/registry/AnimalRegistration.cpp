/*
 * Turns an animal's form values into a registry request and stores the reference that comes back.
 * start() lets animalTarget() choose method and address from the task and the stored reference,
 * then sends the body from animalRegistrationBody(), which takes its codes from the lookup
 * functions. contentReceived() settles which reference counts, writes it to the animal's row and
 * only then shows the text filled in by fillSuccess(). The functions in Registry keep no state
 * between calls apart from their compiled patterns; the exchange works on the copies it was
 * constructed with.
 */
#include "registry/AnimalRegistration.h"

#include "base/Services.h"
#include "db/Database.h"
#include "db/DatabaseProvider.h"
#include "db/PetStore.h"
#include "db/WriteErrors.h"
#include "text/strings/RegistryStrings.h"

#include <QPointer>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace Registry {

namespace {

using ordered_json = nlohmann::ordered_json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The code is text, not a number, because letters and digits are mixed: "0" is the sheep's code
// and does not mean that a species is lacking.
struct SpeciesRow {
    const char16_t* german;
    const char16_t* english;
    const char* code;
};

// Tested in this order; no text stands in two rows.
constexpr SpeciesRow kSpecies[] = {
    {u"Hund", u"Dog", "H"},
    {u"Katze", u"Cat", "K"},
    {u"Frettchen", u"Ferret", "J"},
    {u"Nager", u"Rodent", "1"},
    {u"Hasenartige", u"Harelike", "M"},
    {u"Vogel", u"Bird", "3"},
    {u"Schildkröte", u"Turtle", "2"},
    {u"Tenrek", u"Tenrek", "L"},
    {u"Schlange", u"Snake", "7"},
    {u"Ziege", u"Goat", "5"},
    {u"Marder", u"Marten", "9"},
    {u"Schaf", u"Sheep", "0"},
    {u"Rind", u"Cow", "B"},
    {u"Schwein", u"Pig", "E"},
    {u"Bär", u"Bear", "F"},
    {u"Spinne", u"Spider", "G"},
    {u"Echse", u"Echse", "I"},
    {u"Esel", u"Donkey", "O"},
    {u"Alpaka", u"Alpaca", "P"},
};

QString text(const char16_t* literal) {
    return QString::fromUtf16(literal);
}

// ordered_json writes members in the order they were added, so the order of these lines is the
// order in the body. An empty field is sent as an empty text, not left out.
ordered_json holderObject(const AnimalHolder& h) {
    ordered_json o = ordered_json::object();
    o["CompanyOrganization"] = utf8(h.companyOrganization);
    o["Salutation"] = utf8(h.salutation);
    o["Title"] = utf8(h.title);
    o["Lastname"] = utf8(h.lastname);
    o["Firstname"] = utf8(h.firstname);
    o["Street"] = utf8(h.street);
    o["Country"] = utf8(h.country);
    o["PostalCode"] = utf8(h.postalCode);
    o["City"] = utf8(h.city);
    o["Fon1IntAreaCode"] = utf8(h.fon1IntAreaCode);
    o["Fon1AreaCode"] = utf8(h.fon1AreaCode);
    o["Fon1"] = utf8(h.fon1);
    o["FonMobileIntAreaCode"] = utf8(h.fonMobileIntAreaCode);
    o["FonMobileAreaCode"] = utf8(h.fonMobileAreaCode);
    o["FonMobile"] = utf8(h.fonMobile);
    o["Email"] = utf8(h.email);
    return o;
}

ordered_json consent(const char* name, bool checked) {
    ordered_json o = ordered_json::object();
    o["Name"] = name;
    o["Checked"] = checked;
    return o;
}

} // namespace

// ---------------------------------------------------------------- codes

bool sameText(const QString& a, const QString& b) {
    // Composing both sides first makes "ä" written as one character equal to "a" followed by a
    // combining diaeresis; a case-insensitive comparison alone would tell them apart.
    return a.normalized(QString::NormalizationForm_C)
               .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive) == 0;
}

std::optional<QString> speciesCode(const QString& genre) {
    // "cat" fails on the first row, matches the English text of the second and gives "K". " Cat"
    // with a leading blank matches no row, since nothing is trimmed.
    for (const SpeciesRow& row : kSpecies) {
        if (sameText(genre, text(row.german)) || sameText(genre, text(row.english)))
            return QString::fromLatin1(row.code);
    }
    return std::nullopt;
}

int genderCode(const QString& sex) {
    // Whole texts are compared, so "Female" does not match "Male" although it contains it.
    if (sameText(sex, QStringLiteral("Männlich")) || sameText(sex, QStringLiteral("Male")))
        return 1;
    if (sameText(sex, QStringLiteral("Weiblich")) || sameText(sex, QStringLiteral("Female")))
        return 2;
    return 0;
}

int neuteredCode(const QString& neutered) {
    // An empty or unknown text gives the same 0 as an animal that is not neutered; the request
    // cannot tell these apart.
    return sameText(neutered, QStringLiteral("Kastriert")) ||
                   sameText(neutered, QStringLiteral("Neutered"))
               ? 1
               : 0;
}

// ---------------------------------------------------------------- request

QString dateOfBirthText(const QDate& date) {
    // Without this return an invalid date would be sent as "0.0.0". A valid 5 March 2021 becomes
    // "5.3.2021".
    if (!date.isValid())
        return {};
    return QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QByteArray animalRegistrationBody(const AnimalRequest& r, const Settings& settings) {
    const bool change = r.task == ChangeRegistration;

    ordered_json account = ordered_json::object();
    account["Email"] = utf8(r.accountEmail);
    account["RegistrationKey"] = utf8(r.registrationKey);

    ordered_json consents = ordered_json::array();
    consents.push_back(consent("UserAuthenticationDataProcessing", r.consentUser));
    consents.push_back(consent("PetHolderDataProcessing", r.consentHolder));
    consents.push_back(consent("PetHolderOption1", r.consentInfo));

    // The codes first, then the animal's texts.
    ordered_json animal = ordered_json::object();
    // A species the table lacks leaves the member out altogether, whereas sex and neutering fall
    // back to 0 and are sent in any case.
    if (const std::optional<QString> species = speciesCode(r.animal.genre))
        animal["Species"] = utf8(*species);
    animal["Gender"] = genderCode(r.animal.sex);
    animal["Neutered"] = neuteredCode(r.animal.neutered);
    animal["Breed"] = utf8(r.animal.breed);
    animal["DateOfBirth"] = utf8(dateOfBirthText(r.animal.dateOfBirth));
    animal["AnimalName"] = utf8(r.animal.name);
    animal["Color"] = utf8(r.animal.colour);
    animal["DistinguishingMarks"] = utf8(r.animal.marks);
    animal["TransponderNo"] = utf8(r.animal.transponder);

    ordered_json vendor = ordered_json::object();
    vendor["Username"] = utf8(settings.username);
    vendor["Password"] = utf8(settings.password);

    ordered_json body = ordered_json::object();
    body["Task"] = r.task;
    // Added here, between Task and UserAuthentication, because the position of the insertion
    // decides the position in the JSON. A change carries the same holder twice: as the
    // authorization and as AnimalHolder further down.
    if (change) {
        body["ChangeTask"] = r.changeTask;
        body["OptionTassoPetPassport"] = false;
        body["OptionTassoBadge"] = false;
        body["AnimalHolderAuthorization"] = holderObject(r.holder);
    }
    body["UserAuthentication"] = std::move(account);
    body["Test"] = false;
    body["ConfirmationEmailAddress"] = utf8(r.confirmationEmail);
    body["Consents"] = std::move(consents);
    body["Animal"] = std::move(animal);
    body["AnimalHolder"] = holderObject(r.holder);
    body["IsRegistrationForOrg"] = r.registrationForOrg;
    body["OptionPostalConfirmation"] = r.postalConfirmation;
    body["Vendor"] = std::move(vendor);
    // One line without indentation, other than ASCII letters kept as UTF-8. With the replace
    // handler, an invalid byte becomes a replacement character instead of raising an exception.
    return QByteArray::fromStdString(
        body.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

bool validReference(const QString& reference) {
    // \z allows nothing after the digits, where $ would let a final line end through. "4711" and
    // "-42" pass; "", "+5" and "47/11" do not.
    static const QRegularExpression whole(QStringLiteral("\\A-?[0-9]+\\z"));
    return whole.match(reference).hasMatch();
}

std::optional<AnimalTarget> animalTarget(const Settings& settings, int task,
                                         const QString& reference) {
    const QString base = settings.address + QStringLiteral("/v3/Animals");
    // The reference plays no part in a new registration, so an animal with an odd or empty one can
    // still be registered.
    if (task == NewRegistration)
        return AnimalTarget{QByteArrayLiteral("POST"), QUrl(base)};
    if (task == ChangeRegistration && validReference(reference)) {
        // Encoded all the same: the path takes the reference as one segment.
        const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(reference));
        return AnimalTarget{QByteArrayLiteral("PUT"),
                            QUrl(base + QLatin1Char('/') + segment, QUrl::StrictMode)};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- answer

qint64 storedReference(const QString& reference) {
    // More lenient than validReference(): " 42abc" gives 42 and "+7" gives 7, while "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral("\\A\\s*([+-]?[0-9]+)"));
    const QRegularExpressionMatch match = leading.match(reference);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 number = match.captured(1).toLongLong(&ok);
    // Digits beyond the range of qint64 clear ok and count as no reference.
    return ok ? number : 0;
}

QString fillSuccess(const QString& text, const QString& name, qint64 reference) {
    static const QRegularExpression placeholders(QStringLiteral("\\$(petname|refkey)\\$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString result;
    // The end of the last placeholder. In "$PetName$ = $refkey$" the matches span 0 to 9 and 12 to
    // 20, so the loop adds "Rex", then the three characters from 9, then "42", giving "Rex = 42".
    // A text without placeholders is copied whole by the last mid().
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = placeholders.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        result += match.captured(1).compare(QLatin1String("petname"), Qt::CaseInsensitive) == 0
                      ? name
                      : QString::number(reference);
        from = match.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

} // namespace Registry

// ---------------------------------------------------------------- exchange

namespace {

QPointer<RegistryExchange> gRunning;

} // namespace

AnimalRegistration::AnimalRegistration(Registry::Settings settings, Registry::AnimalRequest request,
                                       Snapshot snapshot, DatabaseProvider& database,
                                       Services& services, QObject* parent)
    : RegistryExchange(gRunning, services, parent), mDatabase(database),
      mSettings(std::move(settings)), mRequest(std::move(request)), mSnapshot(std::move(snapshot)) {
}

AnimalRegistration::~AnimalRegistration() = default;

AnimalRegistration* AnimalRegistration::running() {
    // Valid only while this class alone hands its own gRunning to RegistryExchange; a different
    // class in the slot would make the cast wrong.
    return static_cast<AnimalRegistration*>(gRunning.data());
}

QByteArray AnimalRegistration::body() const {
    return Registry::animalRegistrationBody(mRequest, mSettings);
}

bool AnimalRegistration::start() {
    const std::optional<Registry::AnimalTarget> target =
        Registry::animalTarget(mSettings, mRequest.task, mSnapshot.refID);
    // Neither send() nor end() has run at this point, so the return value is all the caller
    // learns.
    if (!target)
        return false;
    send(target->method, target->url, body());
    return true;
}

void AnimalRegistration::contentReceived(const QUrl&, int status, const QByteArray& body) {
    Registry::Answer answer =
        Registry::readAnswer(status, body, Registry::Expect::InternalReferenceId);
    qint64 reference = answer.internalReferenceId;
    // Only an accepted answer may fall back on the stored reference. With 0 in the answer and
    // "4711" in the snapshot the result is 4711; with an empty snapshot it stays 0 and the next
    // test turns the answer into an unreadable one.
    if (answer.kind == Registry::Answer::Kind::Accepted && reference == 0)
        reference = Registry::storedReference(mSnapshot.refID);
    // No reference the animal could be found by later: nothing to keep.
    if (answer.kind == Registry::Answer::Kind::Accepted && reference == 0)
        answer.kind = Registry::Answer::Kind::Unreadable;
    // Comes after the corrections above, so that accepted() judges the changed kind.
    if (!accepted(answer, status))
        return;
    try {
        PetStore(mDatabase.database())
            .storeTassoRegistration(mSnapshot.petGUID, mServices.today(), reference);
    } catch (const DatabaseError& error) {
        mServices.writeFailed(WriteErrors::line(WriteErrors::Updating, QStringLiteral("pet"), {}),
                              error);
        // Ends without the success message and without stored(), as the row does not hold the new
        // reference.
        end(false);
        return;
    }
    mServices.message(Registry::fillSuccess(Strings::kTasso_Success(), mSnapshot.name, reference));
    // Emitted before end(true), since the exchange deletes itself once it has finished.
    Q_EMIT stored(mSnapshot.petGUID);
    end(true);
}
