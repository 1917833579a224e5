/*
 * Supplies the rows a new database starts with and puts them, together with the schema's
 * statements, into one ordered list of steps. Each step pairs an SQL text with the values for its
 * placeholders; running them is left to the caller, who has to keep the order because the inserts
 * need the tables made by the first steps. The value lists are one constant array, read both for
 * the inserts and for looking up a single list, so the two agree. The breeds come from separate
 * German and English tables.
 */
#include "db/Seeds.h"

#include "db/Schema.h"

namespace Seeds {

namespace {

// Written in 26 runs: each list under its German name, then under its English
// name. The intake lists get their fifth entry in two runs of their own after
// the rehome lists, so those rows do not have consecutive IDs.
const ValueListSeed kValueLists[] = {
    {"Tierstatus", "Tierheim"},
    {"Tierstatus", "Vermittelt"},
    {"Tierstatus", "Pflegestelle"},
    {"Tierstatus", "Pension"},
    {"Tierstatus", "Verstorben"},
    {"Tierstatus", "Unbekannt"},
    {"Petstate", "Shelter"},
    {"Petstate", "Rehomed"},
    {"Petstate", "Foster home"},
    {"Petstate", "Kennels"},
    {"Petstate", "Dead"},
    {"Petstate", "Unknown"},
    {"Tierhaltung", "Wohnung"},
    {"Tierhaltung", "Haus"},
    {"Tierhaltung", "Garten"},
    {"Tierhaltung", "Zwinger"},
    {"Tierhaltung", "Voliere"},
    {"Tierhaltung", "Stall"},
    {"Pethousing", "Flat"},
    {"Pethousing", "House"},
    {"Pethousing", "Garden"},
    {"Pethousing", "Kennel"},
    {"Pethousing", "Aviary"},
    {"Pethousing", "Barn"},
    {"Pethousing", "Unknown"},
    {"Personstatus", "VIP"},
    {"Personstatus", "Adoptant"},
    {"Personstatus", "Abgeber"},
    {"Personstatus", "Finder"},
    {"Personstatus", "Halter"},
    {"Personstatus", "Spender"},
    {"Personstatus", "Sponsor"},
    {"Personstatus", "Helfer"},
    {"Personstatus", "Patenschaft"},
    {"Personstatus", "Tierarzt"},
    {"Personstatus", "Mitarbeiter"},
    {"Personstatus", "Handwerker"},
    {"Personstatus", "Presse"},
    {"Personstatus", "Besucher Fest"},
    {"Personstatus", "Unbekannt"},
    {"Personstatus", "Mitglied TSV"},
    {"Personstatus", "Sonstiges"},
    {"Personstate", "VIP"},
    {"Personstate", "Adoptant"},
    {"Personstate", "Transferer"},
    {"Personstate", "Finder"},
    {"Personstate", "Owner"},
    {"Personstate", "Donator"},
    {"Personstate", "Sponsor"},
    {"Personstate", "Helper"},
    {"Personstate", "Donorchip"},
    {"Personstate", "Veterinary"},
    {"Personstate", "Employer"},
    {"Personstate", "Craftsman"},
    {"Personstate", "Press"},
    {"Personstate", "Visitor celebration"},
    {"Personstate", "Unknown"},
    {"Personstate", "Member rescue"},
    {"Personstate", "Others"},
    {"Tiertransport", "Flug"},
    {"Tiertransport", "LKW"},
    {"Tiertransport", "PKW"},
    {"Tiertransport", "Unbekannt"},
    {"Pettransport", "Flight"},
    {"Pettransport", "Truck"},
    {"Pettransport", "Car"},
    {"Pettransport", "Unknown"},
    {"Tieraufnahme", "Abgabe von Privat"},
    {"Tieraufnahme", "Fundtier"},
    {"Tieraufnahme", "Übernahme von TSV"},
    {"Tieraufnahme", "Beschlagnahmung"},
    {"Petintake", "Handing in from private"},
    {"Petintake", "Found animal"},
    {"Petintake", "Takeover from rescue"},
    {"Petintake", "Confiscation"},
    {"Tierart", "Hund"},
    {"Tierart", "Katze"},
    {"Tierart", "Vogel"},
    {"Tierart", "Nager"},
    {"Tierart", "Reptil"},
    {"Tierart", "Insekt"},
    {"Tierart", "Exot"},
    {"Petgenre", "Dog"},
    {"Petgenre", "Cat"},
    {"Petgenre", "Bird"},
    {"Petgenre", "Rodent"},
    {"Petgenre", "Reptil"},
    {"Petgenre", "Insect"},
    {"Petgenre", "Exot"},
    {"Tierregister", "TASSO"},
    {"Tierregister", "FindeFix"},
    {"Tierregister", "IFTA"},
    {"Tierregister", "Animal-Data"},
    {"Tierregister", "Petcard"},
    {"Tierregister", "Anis"},
    {"Tierregister", "Amicus"},
    {"Petregister", "TASSO"},
    {"Petregister", "FindeFix"},
    {"Petregister", "BackHomeClub"},
    {"Petregister", "PetBase"},
    {"Petregister", "NDG"},
    {"Petregister", "Databank Honden"},
    {"Nummerierung", "JJ/xxx"},
    {"Nummerierung", "Axxx/JJ"},
    {"Nummerierung", "Axxxx/JJ"},
    {"Nummerierung", "JJJJ-ART-xxx"},
    {"Nummerierung", "JJJJ-ART-xxxx"},
    {"Nummerierung", "JJJJ-ART-xxxxx"},
    {"Nummerierung", "JJJJ-ART-xxxxxx"},
    {"Nummerierung", "JJJJ-MM-xxx"},
    {"Nummerierung", "JJJJ-MM-xxxx"},
    {"Nummerierung", "JJJJ-MM-xxxxx"},
    {"Nummerierung", "JJJJ-MM-ART-xx"},
    {"Nummerierung", "JJJJ-MM-ART-xxx"},
    {"Nummerierung", "JJJJ-MM-ART-xxxx"},
    {"Numbering", "YY/xxx"},
    {"Numbering", "Gxxx/YY"},
    {"Numbering", "Gxxxx/YY"},
    {"Numbering", "YYYY-GENRE-xxx"},
    {"Numbering", "YYYY-GENRE-xxxx"},
    {"Numbering", "YYYY-GENRE-xxxxx"},
    {"Numbering", "YYYY-GENRE-xxxxxx"},
    {"Numbering", "YYYY-MM-xxx"},
    {"Numbering", "YYYY-MM-xxxx"},
    {"Numbering", "YYYY-MM-xxxxx"},
    {"Numbering", "YYYY-MM-GENRE-xx"},
    {"Numbering", "YYYY-MM-GENRE-xxx"},
    {"Numbering", "YYYY-MM-GENRE-xxxx"},
    {"Kommunikation", "Telefon"},
    {"Kommunikation", "Mobil"},
    {"Kommunikation", "Fax"},
    {"Kommunikation", "eMail"},
    {"Kommunikation", "Homepage"},
    {"Kommunikation", "Facebook"},
    {"Kommunikation", "Skype"},
    {"Communication", "Phone"},
    {"Communication", "Mobile"},
    {"Communication", "Fax"},
    {"Communication", "eMail"},
    {"Communication", "Homepage"},
    {"Communication", "Facebook"},
    {"Communication", "Skype"},
    {"Tierdruck", "Stammblatt"},
    {"Tierdruck", "Tierliste"},
    {"Tierdruck", "Behandlungen"},
    {"Tierdruck", "Tagebuch"},
    {"Tierdruck", "Medikamente"},
    {"Tierdruck", "Tests"},
    {"Petprint", "Datasheet"},
    {"Petprint", "List of pets"},
    {"Petprint", "Treatments"},
    {"Petprint", "Diary"},
    {"Petprint", "Medication"},
    {"Petprint", "Tests"},
    {"Tierabgabe", "Vermittlung"},
    {"Tierabgabe", "Rückgabe an Halter"},
    {"Tierabgabe", "Rückgabe an Behörde"},
    {"Petrehome", "Adoption"},
    {"Petrehome", "Return to holder"},
    {"Petrehome", "Return to authority"},
    {"Tieraufnahme", "Pension"},
    {"Petintake", "Pension"},
    {"Kontakt", "Ansprechpartner"},
    {"Kontakt", "Lebenspartner"},
    {"Contact", "Contact person"},
    {"Contact", "Life partner"},
};

// Stops the build when a row is added or lost by accident. Whoever changes the array on purpose
// has to change this number with it.
static_assert(std::size(kValueLists) == 166);

// Picks the breeds of one genre out of a mixed table, keeping the table's order. The entry named
// by `cross` is left out and `unknown` is put at the end.
QStringList dogList(std::span<const BreedSeed> breeds, const char* genre, const char* cross,
                    const char* unknown) {
    QStringList rows;
    for (const BreedSeed& seed : breeds) {
        // qstrcmp compares bytes, so case and spelling have to match the table exactly: "dog"
        // would select nothing.
        if (qstrcmp(seed.genre, genre) == 0 && qstrcmp(seed.breed, cross) != 0)
            rows.append(QString::fromUtf8(seed.breed));
    }
    // Added whatever the loop found, so the result is never empty: with no breed of that genre it
    // holds just this entry.
    rows.append(QString::fromUtf8(unknown));
    return rows;
}

} // namespace

// A view of the constant array, not a copy. It stays valid for the whole run, and its order is the
// order in which the rows are inserted.
std::span<const ValueListSeed> valueLists() {
    return kValueLists;
}

QStringList englishDogList() {
    // Filtered on the first call only; later calls return the kept list, which costs a reference
    // count instead of a new pass over the breeds.
    static const QStringList rows = dogList(englishBreeds(), "Dog", "Cross", "Unknown");
    return rows;
}

// The entries of one list, found by its exact name in either language. An unknown name gives an
// empty list.
QStringList valueListEntries(const QString& list) {
    QStringList entries;
    // Goes through the whole array and must not stop at the end of a run: "Tieraufnahme" has four
    // entries together and its fifth, "Pension", much further down.
    for (const ValueListSeed& seed : kValueLists) {
        if (QString::fromUtf8(seed.list) == list)
            entries.append(QString::fromUtf8(seed.entry));
    }
    return entries;
}

// `german` decides two things, the breed table and the numbering in `prefs`. The value lists are
// written in both languages either way.
QList<Step> creationSteps(bool german, const QString& adminGuid, const QString& prefsGuid,
                          const AdminAccount& admin) {
    const auto breeds = german ? germanBreeds() : englishBreeds();
    QList<Step> steps;
    // Room for every step at once: 19 tables, 166 value list rows, the breeds, and 3 for the
    // single steps, which are the version stamp, the user and the prefs row. Another single step
    // should raise the 3.
    steps.reserve(Schema::tableStatements().size() + 3 + qsizetype(std::size(kValueLists)) +
                  qsizetype(breeds.size()));

    // These steps have no placeholders, hence the empty value list.
    for (const QString& statement : Schema::tableStatements())
        steps.append({statement, {}});

    steps.append({Schema::versionStampStatement(), {}});

    // Four placeholders take, in this order, GUID, email, hash and salt. The fixed values stand
    // between them in the text, so moving a column means moving its value and perhaps the order of
    // the bound ones.
    steps.append({QStringLiteral("INSERT INTO user (GUID, active, admin, email, hash, name, salt, "
                                 "smtp_password, smtp_port, smtp_server, smtp_user, ux_foster, "
                                 "ux_medic, ux_people, ux_pet, ux_prefs) VALUES (?, 1, 1, ?, ?, "
                                 "'Administrator', ?, NULL, 465, NULL, NULL, 15, 15, 15, 15, 15)"),
                  {adminGuid, admin.email, admin.hash, admin.salt}});

    // Column `value` takes the list's name and column `name` the entry: the first row becomes
    // value "Tierstatus", name "Tierheim".
    const QString valueListInsert =
        QStringLiteral("INSERT INTO valuelist (value, name) VALUES (?, ?)");
    // Array order decides the order of insertion and with it the row IDs, so sorting or regrouping
    // the array would change them.
    for (const ValueListSeed& seed : kValueLists)
        steps.append(
            {valueListInsert, {QString::fromUtf8(seed.list), QString::fromUtf8(seed.entry)}});

    // The country is "DE" for both languages; only the numbering follows `german`.
    steps.append({QStringLiteral("INSERT INTO prefs (GUID, country, name, numbering) VALUES (?, ?, "
                                 "?, ?)"),
                  {prefsGuid, QStringLiteral("DE"), QStringLiteral("Demodata"),
                   QString::fromUtf8(german ? kGermanNumbering : kEnglishNumbering)}});

    const QString breedInsert = QStringLiteral("INSERT INTO breed (genre, breed) VALUES (?, ?)");
    // fromUtf8 is needed because the seeds are plain UTF-8 bytes, and names with umlauts have to
    // arrive intact.
    for (const BreedSeed& seed : breeds)
        steps.append({breedInsert, {QString::fromUtf8(seed.genre), QString::fromUtf8(seed.breed)}});

    return steps;
}

} // namespace Seeds
