/*
 * Fills an open database with a small fixed set of demo records in German or in English: people,
 * animals, links between them, one animal's medical history and the association's own details. A
 * writer object holds the connection and the language, and its methods turn constant tables into
 * bound INSERT statements. Records refer to each other through GUIDs computed from a kind and a
 * running number, so nothing has to be read back from the database, but the order of the table
 * rows decides who is who. Everything runs in one write transaction, so the set arrives whole or
 * not at all.
 */
#include "db/DemoData.h"

#include "db/Database.h"
#include "db/IntakeCounts.h"

#include <QStringList>

#include <utility>

namespace DemoData {

namespace {

// A value of the German and of the English rows; one text when both are the same.
// A null text stands for NULL.
struct Text {
    // Not explicit, so that a bare literal such as "Boxer" or in("Berlin") turns into a Text with
    // the same words for both languages. The pointers are kept as they are, without a copy, which
    // suits string literals because they live as long as the program.
    constexpr Text(const char* both) : de(both), en(both) {}
    constexpr Text(const char* german, const char* english) : de(german), en(english) {}
    const char* de;
    const char* en;
};

// Differs from an empty literal: in(kNull) gives an invalid QVariant and so NULL, while in("")
// gives an empty text. The two are not interchangeable in the tables below.
constexpr Text kNull{nullptr};

// The demo records carry fixed GUIDs, the same in both languages and in every
// run: "DE30DA7A", four digits for the kind of record and twenty for its number,
// so the third animal is DE30DA7A000200000000000000000003.
enum class Kind {
    // The values are written into the GUIDs, so renumbering one changes the identity of every demo
    // record of that kind. A new kind needs an unused number of at most four digits.
    Person = 1,
    Animal = 2,
    Link = 3,
    Vaccination = 4,
    Test = 5,
    Medication = 6,
    Treatment = 7,
    Reminder = 8,
    Association = 9,
};

// Pads both numbers with zeros to a fixed width, which keeps the result at 32 characters: 8 for
// the prefix, 4 for the kind and 20 for the number. A reminder with number 1 ends up as DE30DA7A,
// then 0008, then nineteen zeros and a 1. Equal arguments give an equal GUID, which is how one
// record can name another without a lookup.
QString guid(Kind kind, int number) {
    return QStringLiteral("DE30DA7A%1%2")
        .arg(int(kind), 4, 10, QLatin1Char('0'))
        .arg(number, 20, 10, QLatin1Char('0'));
}

// One run of the demo set, in the language chosen at its start.
class Writer {
public:
    Writer(Database& db, bool german) : m_db(db), m_german(german) {}

    void people();
    void animals();
    void links();
    void medicalRecords();
    void association();

private:
    // The one place where the language is chosen. The pointer is tested rather than the length, so
    // only a null text becomes an invalid QVariant; an empty literal stays an empty text.
    QVariant in(const Text& text) const {
        const char* chosen = m_german ? text.de : text.en;
        return chosen ? QVariant(QString::fromUtf8(chosen)) : QVariant();
    }

    // Held by reference, so the connection must outlive the writer.
    Database& m_db;
    bool m_german;
};

// ---------------------------------------------------------------- people

struct Person {
    // Plain pointers instead of Text: names and addresses are the same in both languages. Of a
    // person's row only the salutation and the status are translated.
    const char* firstname;
    const char* lastname;
    const char* street;
    const char* zip; // a text: one postcode begins with 0
    const char* city;
    // Chooses the salutation, "Herr" or "Mr." when true, "Frau" or "Mrs." when false.
    bool man;
};

// The position in this table, counted from 1, is the person's number in the GUID, and kLinks
// refers to people by it. Anna Bergmann is 1 and Claudia Hoffmann is 2; a row inserted before them
// would hand their links to somebody else, so new people belong at the end.
constexpr Person kPeople[] = {
    {"Anna", "Bergmann", "Lindenstraße 12", "50667", "Köln", false},
    {"Claudia", "Hoffmann", "Gartenweg 5", "04109", "Leipzig", false},
    {"Sabine", "Krüger", "Am Mühlbach 3", "80331", "München", false},
    {"Petra", "Schulte", "Hauptstraße 41", "20095", "Hamburg", false},
    {"Monika", "Wagner", "Birkenallee 8", "60311", "Frankfurt am Main", false},
    {"Julia", "Neumann", "Schillerstraße 27", "70173", "Stuttgart", false},
    {"Katrin", "Hartmann", "Rosenweg 14", "30159", "Hannover", false},
    {"Birgit", "Lorenz", "Kirchplatz 2", "90403", "Nürnberg", false},
    {"Thomas", "Becker", "Bahnhofstraße 19", "28195", "Bremen", true},
    {"Michael", "Schröder", "Goethestraße 6", "44135", "Dortmund", true},
    {"Susanne", "Vogel", "Eichendorffweg 11", "45127", "Essen", false},
    {"Nicole", "Fuchs", "Marktstraße 23", "40213", "Düsseldorf", false},
    {"Andrea", "Richter", "Ahornweg 4", "53111", "Bonn", false},
    {"Heike", "Braun", "Feldstraße 30", "24103", "Kiel", false},
    {"Martina", "Zimmermann", "Talstraße 9", "55116", "Mainz", false},
    {"Stefanie", "Koch", "Mozartstraße 15", "68159", "Mannheim", false},
    {"Ute", "Jansen", "Wiesenweg 7", "26122", "Oldenburg", false},
    {"Frank", "Lehmann", "Am Stadtpark 21", "10115", "Berlin", true},
    {"Karin", "Schmitt", "Blumenstraße 13", "66111", "Saarbrücken", false},
    {"Sandra", "Keller", "Uhlandstraße 36", "79098", "Freiburg im Breisgau", false},
    {"Doris", "Weber", "Poststraße 1", "18055", "Rostock", false},
    {"Tanja", "Krause", "Buchenweg 18", "39104", "Magdeburg", false},
    {"Silke", "Albrecht", "Heideweg 10", "99084", "Erfurt", false},
};

void Writer::people() {
    const QString sql = QStringLiteral(
        "INSERT INTO people (GUID, city, country, firstname, lastname, salutation, status, street, "
        "zip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Text woman{"Frau", "Mrs."};
    const Text man{"Herr", "Mr."};
    const Text others{"Sonstiges", "Others"};

    // Raised before each use, so the first person gets number 1 and not 0, in step with the
    // numbers in kLinks.
    int number = 0;
    for (const Person& person : kPeople) {
        m_db.execute(sql,
                     {guid(Kind::Person, ++number), QString::fromUtf8(person.city),
                      QStringLiteral("DE"), QString::fromUtf8(person.firstname),
                      QString::fromUtf8(person.lastname), in(person.man ? man : woman), in(others),
                      QString::fromUtf8(person.street), QString::fromUtf8(person.zip)});
    }
}

// ---------------------------------------------------------------- animals

constexpr Text kDog{"Hund", "Dog"};
constexpr Text kCat{"Katze", "Cat"};
constexpr Text kMale{"Männlich", "Male"};
constexpr Text kFemale{"Weiblich", "Female"};
constexpr Text kShelter{"Tierheim", "Shelter"};
constexpr Text kRehomed{"Vermittelt", "Rehomed"};
constexpr Text kFosterHome{"Pflegestelle", "Foster home"};
constexpr Text kDead{"Verstorben", "Dead"};

// The Text members differ by language or may do so; the plain pointers are written alike in both.
// The QVariant member keeps the table from being constexpr like the others, so it is built inside
// the method on each call.
struct Animal {
    const char* name;
    Text petID;
    Text genre;
    Text breed;
    Text sex;
    Text state;
    const char* dayOfBirth;
    const char* intakeDay;
    const char* size; // a text, as the page writes it
    // The variant's type decides how the value is bound: 29 goes in as an integer,
    // QStringLiteral("3,75") as a text with its decimal comma, in the English set too.
    QVariant weight;  // the first a number, the others texts as typed
    const char* transponder;
};

// Writes one row per entry of the local table. As with the people, the position is the animal's
// number: Bronson must stay first, because the medical records name animal 1, and Bianca second,
// because kLinks names animal 2.
void Writer::animals() {
    // Peter (animal 3) is dead but has no day of death, as older records often are.
    // clang-format off
    const Animal animals[] = {
        // name, number, genre, breed, sex, state,
        // born, intake, size, weight, transponder
        {"Bronson", {"2020-01-Hund-001", "2020-01-Dog-001"}, kDog, "Siberian Husky",
         kMale, kRehomed,
         "2012-03-05", "2020-01-01", "65", 29, "276098106234501"},
        {"Bianca", {"2020-05-Katze-001", "2020-05-Cat-001"}, kCat,
         {"British Kurzhaar", "British Shorthair"}, kFemale, kShelter,
         "2016-09-10", "2020-05-01", "28", QStringLiteral("3,75"), "276098106234502"},
        {"Peter", {"2019-01-Katze-001", "2019-01-Cat-001"}, kCat,
         {"Siamkatze oder Siamese", "Siamese"}, kMale, kDead,
         "2002-10-03", "2019-01-01", "30", QStringLiteral("4,25"), "276098106234503"},
        {"Dwighty", {"2019-05-Hund-001", "2019-05-Dog-001"}, kDog, "Akita Inu", kMale, kRehomed,
         "2003-03-03", "2019-05-01", "71", QStringLiteral("40"), "276098106234504"},
        {"Nino", {"2020-04-Hund-002", "2020-04-Dog-002"}, kDog,
         {"Deutscher Schäferhund", "German Shepard"}, kMale, kFosterHome,
         "2006-08-01", "2020-04-01", "55", QStringLiteral("29"), "276098106234505"},
        {"Buddy", {"2020-03-Hund-003", "2020-03-Dog-003"}, kDog, "Rottweiler", kMale, kFosterHome,
         "2004-08-07", "2020-03-01", "65", QStringLiteral("39"), "276098106234506"},
        {"Francis", {"2020-06-Hund-004", "2020-06-Dog-004"}, kDog, "Schnauzer", kMale, kShelter,
         "2005-05-07", "2020-06-01", "75", QStringLiteral("42"), "276098106234507"},
        {"Flecki", {"2020-02-Hund-005", "2020-02-Dog-005"}, kDog, "Dackel, Dachshund, Teckel",
         kMale, kShelter,
         "2003-12-07", "2020-02-01", "40", QStringLiteral("13"), "276098106234508"},
        {"Coco", {"2020-07-Hund-006", "2020-07-Dog-006"}, kDog, "Boxer", kMale, kRehomed,
         "2009-08-05", "2020-07-01", "67", QStringLiteral("35"), "276098106234509"},
    };
    // clang-format on
    const QString sql = QStringLiteral(
        "INSERT INTO pet (GUID, petID, breed, cross, day_of_birth, description, genre, intake_day, "
        "name, neutered, sex, size, state, transponder, weight, day_of_death, rehome_day, "
        "intake_kind) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Text description{"<p>Hier steht die Beschreibung</p>", "Here is the description."};
    const Text neutered{"Kastriert", "Neutered"};
    const Text intakeKind{"Abgabe von Privat", "Handing in from private"};
    // An empty text, not NULL. It goes into day_of_death and rehome_day of every animal, whatever
    // its state.
    const QString empty = QStringLiteral("");

    int number = 0;
    for (const Animal& animal : animals) {
        // Values are bound by position, so this list has to follow the column list in the
        // statement exactly: the ninth value, the name, meets the ninth column. A column added to
        // one must be added at the same place in the other, along with a placeholder.
        m_db.execute(sql, {guid(Kind::Animal, ++number), in(animal.petID), in(animal.breed),
                           QStringLiteral("false"), QString::fromUtf8(animal.dayOfBirth),
                           in(description), in(animal.genre), QString::fromUtf8(animal.intakeDay),
                           QString::fromUtf8(animal.name), in(neutered), in(animal.sex),
                           QString::fromUtf8(animal.size), in(animal.state),
                           QString::fromUtf8(animal.transponder), animal.weight, empty, empty,
                           in(intakeKind)});
    }
}

// ---------------------------------------------------------------- people and animals

struct Link {
    // Both numbers count from 1 and are turned into GUIDs without a check; a number beyond the
    // tables would give a GUID that no demo record carries.
    int person; // numbers of the demo person and animal
    int animal;
    const char* date;
    // Flags, 0 or 1, for the person's side of the handover: Bianca's former owner has donor 1 and
    // receiver 0, Bronson's adopter the reverse.
    int donor;
    int receiver;
    const char* state; // these English words in every language
};

constexpr Link kLinks[] = {
    {1, 1, "2020-10-01", 0, 1, "Rehomed"},                 // Bronson's adopter
    {2, 2, "2020-05-01", 1, 0, "Handing in from private"}, // Bianca's former owner
};

// Rebuilds the GUIDs of the person and the animal from their numbers, so it depends on people()
// and animals() numbering their rows by the same rule.
void Writer::links() {
    const QString sql =
        QStringLiteral("INSERT INTO people_x_pet (GUID, people_GUID, pet_GUID, "
                       "date, donor, receiver, state) VALUES (?, ?, ?, ?, ?, ?, ?)");
    int number = 0;
    for (const Link& link : kLinks) {
        m_db.execute(sql, {guid(Kind::Link, ++number), guid(Kind::Person, link.person),
                           guid(Kind::Animal, link.animal), QString::fromUtf8(link.date),
                           link.donor, link.receiver, QString::fromUtf8(link.state)});
    }
}

// ---------------------------------------------------------------- Bronson's medical records

void Writer::medicalRecords() {
    // The same GUID that animals() gives its first row. Every record below hangs on it.
    const QString bronson = guid(Kind::Animal, 1);
    // Computed once for two rows: the medication names the treatment it belongs to, and the
    // treatment row, inserted after it, carries this GUID as its own.
    const QString treatment = guid(Kind::Treatment, 1);
    const QString empty = QStringLiteral("");

    // The reminder is the vaccination day plus the validity in the note: 2017-10-01 and three
    // years give 2020-10-01. The dates are fixed texts, so a change to one has to be carried to
    // the others by hand.
    m_db.execute(QStringLiteral("INSERT INTO vaccination (GUID, pet_GUID, date, note, reminder, "
                                "vaccination) VALUES (?, ?, ?, ?, ?, ?)"),
                 {guid(Kind::Vaccination, 1), bronson, QStringLiteral("2017-10-01"),
                  in({"Gültigkeit: 3 Jahre", "Validity: 3 years"}), QStringLiteral("2020-10-01"),
                  in({"Tollwut", "Rabies"})});

    m_db.execute(
        QStringLiteral(
            "INSERT INTO test (GUID, pet_GUID, date, kind, result) VALUES (?, ?, ?, ?, ?)"),
        {guid(Kind::Test, 1), bronson, QStringLiteral("2020-02-01"),
         in({"Leishmaniose Titer", "Leishmania Titer"}),
         in({"Titerwert liegt bei 7 und ist damit als negativ anzusehen.",
             "The titer value is 7 and is therefore to be regarded as negative."})});

    // 2067-08-16 is the end date of a medication without end.
    m_db.execute(QStringLiteral("INSERT INTO medication (GUID, pet_GUID, treatment_GUID, costs, "
                                "date_end, date_start, dosage, medication, note) VALUES (?, ?, ?, "
                                "?, ?, ?, ?, ?, ?)"),
                 {guid(Kind::Medication, 1), bronson, treatment, 0, QStringLiteral("2067-08-16"),
                  QStringLiteral("2020-08-01"), in({"2 x 1 Tbl. tgl.", "2 x 1 daily."}),
                  QStringLiteral("Allopurinol 300 mg"), empty});

    // No vet: people_GUID stays empty.
    m_db.execute(QStringLiteral("INSERT INTO treatment (GUID, people_GUID, pet_GUID, costs, date, "
                                "diagnosis, medication, note, reminder, result, treatment) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {treatment, empty, bronson, 0, QStringLiteral("2020-10-01"),
                  QStringLiteral("Leishmaniose"), empty, empty, QStringLiteral("2020-10-01"), empty,
                  in({"Dauermedikation Allopurinol 300mg, jährliche Titerbestimmung",
                      "Long-term medication Allopurinol 300mg, annual titer determination"})});

    // A single reminder (empty interval) without a recipient, on Bronson's page.
    m_db.execute(
        QStringLiteral("INSERT INTO reminder (GUID, datetime, description, interval, priority, "
                       "ref, tabname, tab_GUID, user_GUID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {guid(Kind::Reminder, 1), QStringLiteral("2020-10-01 10:00:00"),
         in({"Erinnerung: nach Hundefriseurtermin neue Bilder machen lassen.",
             "Reminder: have new pictures taken after the dog grooming appointment."}),
         empty, QStringLiteral("Normal"), in({"Hund Bronson", "Dog Bronson"}),
         QStringLiteral("pet"), bronson, empty});
}

// ---------------------------------------------------------------- the association

void Writer::association() {
    // Every column but ID, so nothing of the shelter's own row survives.
    const std::pair<const char*, QVariant> columns[] = {
        {"GUID", guid(Kind::Association, 1)},
        {"bank", in({"Spreeufer Sparkasse", "Riverside Community Bank"})},
        {"bic", in("")},
        {"chairman", in("Gerda Hansen")},
        {"city", in("Berlin")},
        {"country", in("DE")},
        {"email", in({"info@sonnenpfote-berlin.de", "info@sunnypaw-berlin.org"})},
        {"exemption", in(kNull)},
        {"fax", in("030 784512310")},
        {"fullname", in(kNull)},
        {"homepage", in({"https://www.sonnenpfote-berlin.de", "https://www.sunnypaw-berlin.org"})},
        {"iban", in("DE28 1002 0030 0004 7110 81")},
        {"logo", in("")},
        {"mobile", in("")},
        {"name",
         in({"Tierschutzverein Sonnenpfote Berlin e.V.", "Sunny Paw Animal Welfare Berlin e.V."})},
        {"notification", in(kNull)},
        {"numbering", in({"JJJJ-ART-xxxx", "YYYY-GENRE-xxxx"})},
        {"other", in("")},
        {"paypal", in({"spenden@sonnenpfote-berlin.de", "donations@sunnypaw-berlin.org"})},
        {"permission", in(kNull)},
        {"permission_date", in(kNull)},
        {"petregister", in("TASSO")},
        {"phone", in("030 784512309")},
        {"printer", in(kNull)},
        {"purpose", in(kNull)},
        {"register", in("VR 31245 B, Amtsgericht Charlottenburg")},
        {"sepa_number", in("")},
        {"street", in("Tempelhofer Damm 123")},
        {"supervisory", in(kNull)},
        {"tax_number", in("27/640/51234")},
        {"tax_office", in(kNull)},
        {"vat_number", in("")},
        {"zip", in("12099")},
    };
    // Three lists filled in step, one entry each per column, so that names, placeholders and
    // values agree in number and order however the table above grows. The column names become part
    // of the SQL text because SQLite cannot bind identifiers; they come only from the literals
    // above.
    QStringList names;
    QStringList placeholders;
    SqlValues values;
    for (const auto& [name, value] : columns) {
        names.append(QString::fromLatin1(name));
        placeholders.append(QStringLiteral("?"));
        values.append(value);
    }

    // Empties the whole table, not just one row, so the demo association is the only one left
    // afterwards. It runs inside the caller's transaction, so a failure later on brings the former
    // row back.
    m_db.execute(QStringLiteral("DELETE FROM prefs;"));
    m_db.execute(
        QStringLiteral("REPLACE INTO prefs (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
        values);
}

} // namespace

// Needs an open database whose tables exist already, since it only deletes and inserts rows. Apart
// from prefs, no table is emptied first: the demo people and animals join whatever is there. An
// error from any statement leaves through here as an exception, and the caller has to handle it.
void write(Database& db, bool german) {
    Writer writer(db, german);
    // Takes the write lock before the first insert. If a statement throws, the destructor rolls
    // back everything written so far, including the deletion in prefs.
    Transaction transaction(db);
    writer.people();
    writer.animals();
    if (german) // only the German set links Bronson's adopter and Bianca's former owner
        writer.links();
    writer.medicalRecords();
    writer.association();
    // Without this call the destructor would undo the whole set. The counts are dropped only after
    // it, so a run that fails never gets that far and leaves them alone.
    transaction.commit();
    // Animals written past the stores: the next number counts afresh.
    IntakeCounts::of(db).forget();
}

} // namespace DemoData
