// Letter case in the searches beyond A to Z: the animal list, the people
// list, the person picker, the two finds and the two filter statements find
// umlauts, accents, the tilde and the sharp s in either case and in both
// directions (typed small, stored capital and the other way round), ß as
// "ss" and the Turkish dotted and dotless i as "i", keep each search's shape
// (prefix, contains, wildcards), and an ASCII text that could not meet those
// letters still runs the statement it always ran.

#include "ListData.h"

#include "db/PeopleFilterQuery.h"
#include "db/PeopleStore.h"
#include "db/PetFilterQuery.h"
#include "db/PetStore.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using PetField = PetStore::SearchField;
using PeopleField = PeopleStore::SearchField;
using PetEdit = std::function<void(PetFilterCriteria&)>;
using PeopleEdit = std::function<void(PeopleFilterCriteria&)>;
// The statement a search runs for a text.
using Search = std::function<QString(Database&, const QString&)>;
// The names a search finds for a text, sorted.
using Found = std::function<QStringList(Database&, const QString&)>;

// The test columns carry these types inside a QVariant, so addColumn and QFETCH need them declared
// as metatypes. Search and Found go in through their aliases because the comma in their parameter
// lists would split the macro's argument.
Q_DECLARE_METATYPE(PetStore::SearchField)
Q_DECLARE_METATYPE(PeopleStore::SearchField)
Q_DECLARE_METATYPE(PetEdit)
Q_DECLARE_METATYPE(PeopleEdit)
Q_DECLARE_METATYPE(Search)
Q_DECLARE_METATYPE(Found)

namespace {

// The statement that `run` hands to the engine (its last SELECT).
QString statementOf(const std::function<void()>& run) {
    // The tracer writes into this local by reference. Each further SELECT overwrites the one
    // before, so the last one wins, and the result stays empty when `run` issues none.
    QString seen;
    Database::setTracer([&seen](const QString& sql) {
        // Other statements are passed over, so whatever else the engine is asked to do around the
        // search does not replace the SELECT being looked for.
        if (sql.startsWith(QLatin1String("SELECT")))
            seen = sql;
    });
    // `run` is called right here, before this function returns, so callers may hand in lambdas
    // that capture their arguments by reference.
    run();
    // The tracer must go before `seen` does: it is set on Database as a whole and would otherwise
    // write into a dead local at the next statement.
    Database::setTracer({});
    return seen;
}

// The statement with its comparisons unwrapped: `pt_fold(x) LIKE` and
// `lower(x) LIKE` both read `x LIKE`, so that two statements compare by
// their shape alone.
QString shape(QString sql) {
    // The argument may hold one level of inner brackets. In `pt_fold(IFNULL(number, '')) LIKE` the
    // inner call is taken as a unit and the whole becomes `IFNULL(number, '') LIKE`. A deeper
    // nesting would not match and would stay wrapped. A call that does not stand directly before
    // LIKE is left as it is.
    static const QRegularExpression wrapped(
        QStringLiteral("(?:pt_fold|lower)\\(((?:[^()]|\\([^()]*\\))*)\\) LIKE"));
    // Replaces each match in the by-value copy, so both halves of `lower(lastname) LIKE ? OR
    // lower(firstname) LIKE ?` are unwrapped and the caller's text stays as it was.
    return sql.replace(wrapped, QStringLiteral("\\1 LIKE"));
}

} // namespace

// Qt Test runs a _data function once, before init(), and then init(), the test and cleanup() for
// each of its rows. The tables therefore cannot touch the database: they hold texts, edits and
// functions that take a Database, and the test body applies these to the rows that init() stored.
class TestSearchFolding : public QObject {
    Q_OBJECT

private:
    // Set by init() and dropped by cleanup(), so db() may be called from a test body or a helper
    // it uses, but not from a _data function, where this pointer is still null.
    std::unique_ptr<ListHome> m_home;
    Database& db() { return m_home->db(); }

    // Stores one animal through ListData. Breed and sex may be left out and are then handed over
    // as null strings.
    void pet(const QString& name, const QString& genre, const QString& state, const QString& petID,
             const QString& breed = {}, const QString& sex = {}) {
        ListData::pet(db(), {{QStringLiteral("name"), name},
                             {QStringLiteral("genre"), genre},
                             {QStringLiteral("state"), state},
                             {QStringLiteral("petID"), petID},
                             {QStringLiteral("breed"), breed},
                             {QStringLiteral("sex"), sex}});
    }

    // Stores one person and, when a mail address is given, a second row for it. The zip is the
    // same for everybody because no search here looks at it.
    void person(const QString& last, const QString& first, const QString& city,
                const QString& country, const QString& street, const QString& status,
                const QString& mail = {}, const QString& note = {}) {
        const QString guid = ListData::person(db(), {{QStringLiteral("lastname"), last},
                                                     {QStringLiteral("firstname"), first},
                                                     {QStringLiteral("city"), city},
                                                     {QStringLiteral("country"), country},
                                                     {QStringLiteral("street"), street},
                                                     {QStringLiteral("zip"), QStringLiteral("1")},
                                                     {QStringLiteral("status"), status},
                                                     {QStringLiteral("note"), note}});
        // The address lives in the com table and hangs on the person's GUID, which is why the GUID
        // is kept. The kind has to read "eMail", the value the people list's e-mail statement asks
        // for.
        if (!mail.isEmpty())
            ListData::com(db(), guid, QStringLiteral("eMail"), mail);
    }

    // Keeps the order of the rows, so that comparing the result also checks the ORDER BY of the
    // statement behind it.
    static QStringList names(const std::vector<PetListRow>& rows) {
        QStringList result;
        for (const PetListRow& row : rows)
            result.append(row.name);
        return result;
    }

    // People are identified by last name in the expectations, also where the hit was in the first
    // name, the city or the mail address.
    static QStringList lastNames(const std::vector<PeopleListRow>& rows) {
        QStringList result;
        for (const PeopleListRow& row : rows)
            result.append(row.lastname);
        return result;
    }

    // Sorts by character code, capitals before small letters and ASCII before umlauts: "Bello",
    // "Ärmel", "übel". Expected lists written by hand for a sorted comparison must follow this
    // order, for example "Übermut" before "übel".
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }

    // The spellings of a German street word and of a Turkish name, each as
    // an animal's name and as a person's last name.
    static QStringList streetSpellings() {
        // Read without regard to case and with the sharp s as two letters, all four come to
        // "strasse", so each one typed has to find all four.
        return sorted({"Straße", "STRASSE", "STRAẞE", "strasse"});
    }
    // The first five come to "ipek" and the last to "ipekçi". That one begins with "ipek" too, so
    // it belongs to the hits of the shorter word, also in the prefix searches.
    static QStringList ipekSpellings() {
        // "i̇pek" is written with an "i" and a combining dot above (U+0307).
        return sorted({"ipek", "IPEK", "İPEK", "ıpek", "i\u0307pek", "İpekçi"});
    }
    // Called by the spellings test alone and not by init(), because these names would turn up in
    // other tables: "ß", for one, would find the four street words as well.
    void addSpellings() {
        Transaction rows(db());
        int number = 0;
        for (const QString& name : streetSpellings() + ipekSpellings()) {
            // The counter is padded to three digits behind a fixed 1, so the ten names get
            // 2024-Katze-1001 to 2024-Katze-1010 and do not collide with the numbers 0001 to 0006
            // that init() gives to cats.
            pet(name, "Katze", "Im Tierheim",
                QStringLiteral("2024-Katze-1%1").arg(++number, 3, 10, QLatin1Char('0')));
            // "Ada" contains none of the texts typed in the spellings test, so a hit in a search
            // over both names can come from the last name alone.
            ListData::person(db(), {{QStringLiteral("lastname"), name},
                                    {QStringLiteral("firstname"), QStringLiteral("Ada")},
                                    {QStringLiteral("status"), QStringLiteral("Mitglied")}});
        }
        // Commits all the rows together, before the search under test runs.
        rows.commit();
    }

private Q_SLOTS:
    // Builds a new home with the same rows before each data row, so that nothing one test adds,
    // such as the extra spellings, reaches the next.
    void init() {
        m_home = std::make_unique<ListHome>(QStringLiteral("de"));
        Transaction rows(db());
        // Each letter stored once in capitals and once small where a case
        // needs both directions; Bello is plain ASCII.
        pet("Übermut", "Vögel", "Im Tierheim", "2024-Vögel-0001", "Wellensittich", "Männlich");
        // The counterpart of the row above: genre, state and sex differ from it in letter case
        // alone, so an entry has to match both ways of writing to return both birds.
        pet("übel", "VÖGEL", "im tierheim", "2024-Vögel-0002", "", "männlich");
        // This breed and the one in the next row are the same word, once in mixed case and once in
        // capitals, for the breed filter.
        pet("Ärmel", "Hund", "Vermittelt", "2024-Hund-0001", "Münsterländer");
        pet("öhrchen", "Hund", "Vermittelt", "2024-Hund-0002", "MÜNSTERLÄNDER");
        pet("Élodie", "Katze", "Im Tierheim", "2024-Katze-0001");
        // The accent stands at the end here and at the start in "Élodie". A contains search for
        // "é" finds both names, a prefix search just the other one.
        pet("Café", "Katze", "Im Tierheim", "2024-Katze-0002");
        pet("NIÑO", "Katze", "Im Tierheim", "2024-Katze-0003");
        pet("Señorita", "Katze", "Im Tierheim", "2024-Katze-0004");
        // Small ß here and the capital ẞ (U+1E9E) in the next row, so that each of the two letters
        // can be typed against the other.
        pet("Weiß", "Katze", "Im Tierheim", "2024-Katze-0005");
        pet("GROẞ", "Katze", "Im Tierheim", "2024-Katze-0006");
        pet("Bello", "Hund", "Im Tierheim", "2024-Hund-0003");

        // The mail address is stored small here and in capitals for the next person, which lets
        // the e-mail search be tried in both directions. The street supplies a ß inside a word.
        person("Übermann", "Jürgen", "München", "Österreich", "Hauptstraße 1", "Förderer",
               "jürgen@tierschutz-müller.de", "Ärger mit den Nachbarn");
        person("überall", "Özlem", "MÜNSTER", "DE", "Mühlenweg 2", "förderer", "ÖZLEM@EXAMPLE.ORG");
        // The ü stands inside the last name, which separates the prefix search of the people list
        // from the picker and the find. The first name begins with É.
        person("Krüger", "Éric", "Köln", "DE", "Bahnhofstraße 3", "Mitglied");
        // Has the ñ in the middle of the name and the Ü in the middle of the city, for the cases
        // where a prefix search must miss or needs a leading wildcard.
        person("Núñez", "Ana", "SAARBRÜCKEN", "ES", "Calle Mayor 4", "Mitglied");
        // The mostly plain counterpart: no umlaut or accent, but "Bernd" answers to the ASCII text
        // "BER" through the first name.
        person("Adler", "Bernd", "Berlin", "DE", "Ring 5", "Mitglied", "adler@example.org");
        rows.commit();
    }
    // Runs after each data row, also after a failed one, so the next init() starts without a home.
    void cleanup() { m_home.reset(); }

    // ---- the animal list: contains, by name, animal number and filters

    void animalList_data() {
        // A "%" as genre or state sets no limit, and an empty text sets none for the field. Each
        // row can so try one condition by itself.
        QTest::addColumn<PetField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("state");
        // The list sorts by name and then genre. "Übermut" comes before "übel" because Ü (U+00DC)
        // has a lower code than ü (U+00FC).
        QTest::addColumn<QStringList>("expected"); // in the list's order
        const QStringList uebel = {"Übermut", "übel"};
        QTest::newRow("ü finds Ü and ü") << PetField::Name << "ü"
                                         << "%"
                                         << "%" << uebel;
        QTest::newRow("Ü finds ü and Ü") << PetField::Name << "Ü"
                                         << "%"
                                         << "%" << uebel;
        QTest::newRow("ä finds Ä") << PetField::Name << "ärm"
                                   << "%"
                                   << "%" << QStringList{"Ärmel"};
        QTest::newRow("Ö finds ö") << PetField::Name << "ÖHR"
                                   << "%"
                                   << "%" << QStringList{"öhrchen"};
        QTest::newRow("é finds É and é") << PetField::Name << "é"
                                         << "%"
                                         << "%" << QStringList{"Café", "Élodie"};
        QTest::newRow("É finds é and É") << PetField::Name << "É"
                                         << "%"
                                         << "%" << QStringList{"Café", "Élodie"};
        QTest::newRow("ñ finds Ñ and ñ") << PetField::Name << "ñ"
                                         << "%"
                                         << "%" << QStringList{"NIÑO", "Señorita"};
        QTest::newRow("Ñ finds ñ and Ñ") << PetField::Name << "Ñ"
                                         << "%"
                                         << "%" << QStringList{"NIÑO", "Señorita"};
        // Both sharp s forms compare as "ss": the stored names read "gross" and "weiss", and no
        // other name that init() stores has two s in a row.
        QTest::newRow("ß finds ẞ and ß") << PetField::Name << "ß"
                                         << "%"
                                         << "%" << QStringList{"GROẞ", "Weiß"};
        QTest::newRow("ẞ finds ß and ẞ") << PetField::Name << "ẞ"
                                         << "%"
                                         << "%" << QStringList{"GROẞ", "Weiß"};
        // The A to Z letters must lose their case in the same comparison as the ß: "WEIß" and the
        // stored "Weiß" both come to "weiss".
        QTest::newRow("ASCII letters beside ß fold too") << PetField::Name << "WEIß"
                                                         << "%"
                                                         << "%" << QStringList{"Weiß"};
        // The text is ü, two letters of any kind and then l. "übel" fits; "Übermut" does not, as
        // it has no l at all.
        QTest::newRow("_ stays one letter") << PetField::Name << "ü__l"
                                            << "%"
                                            << "%" << QStringList{"übel"};
        // The % inside the text bridges "bermu" between Ü and t. "übel" has no t and drops out.
        QTest::newRow("% stays any run") << PetField::Name << "Ü%T"
                                         << "%"
                                         << "%" << QStringList{"Übermut"};
        // Folding evens out letter case but does not write umlauts as two letters, so "ue" must
        // not find "Übermut" or "übel".
        QTest::newRow("ü is not ue") << PetField::Name << "ue"
                                     << "%"
                                     << "%" << QStringList{};
        // "Élodie" is missing from the hits on purpose: an accented é is not an e, so its "Él"
        // does not answer to "EL".
        QTest::newRow("ASCII text, ASCII case as before")
            << PetField::Name << "EL"
            << "%"
            << "%" << QStringList{"Bello", "Ärmel", "übel"};
        // The typed text matches the middle of 2024-Vögel-0001 and 2024-Vögel-0002, so the animal
        // number is searched anywhere as well.
        QTest::newRow("animal number") << PetField::PetID << "-vögel-"
                                       << "%"
                                       << "%" << uebel;
        // With no text the genre alone decides. It is stored once as "Vögel" and once as "VÖGEL",
        // and both must come back.
        QTest::newRow("genre entry, any case") << PetField::Name << ""
                                               << "Vögel"
                                               << "%" << uebel;
        // Name and state apply together: the ü leaves the two birds, whose states are stored as
        // "Im Tierheim" and "im tierheim".
        QTest::newRow("state entry, any case") << PetField::Name << "ü"
                                               << "%"
                                               << "IM TIERHEIM" << uebel;
    }

    void animalList() {
        QFETCH(PetField, field);
        QFETCH(QString, text);
        QFETCH(QString, genre);
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        // Compared without sorting, so a wrong order fails as well as a wrong hit.
        QCOMPARE(names(PetStore(db()).list(field, text, genre, state)), expected);
    }

    void animalFind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // sorted
        QTest::newRow("übermut finds Übermut") << "übermut" << QStringList{"Übermut"};
        QTest::newRow("ÜBEL finds übel") << "ÜBEL" << QStringList{"übel"};
        QTest::newRow("Ö finds ö") << "Ö" << QStringList{"öhrchen"};
        QTest::newRow("é finds É and é") << "é" << QStringList{"Café", "Élodie"};
        QTest::newRow("Ñ finds Ñ and ñ") << "Ñ" << QStringList{"NIÑO", "Señorita"};
        QTest::newRow("ẞ finds ß and ẞ") << "ẞ" << QStringList{"GROẞ", "Weiß"};
        // ü, one letter of any kind, then e: "Übe" in "Übermut" and "übe" in "übel" both fit.
        QTest::newRow("_ stays one letter") << "ü_e" << QStringList{"Übermut", "übel"};
        QTest::newRow("ASCII as before") << "EL" << QStringList{"Bello", "Ärmel", "übel"};
    }

    void animalFind() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The find statement has no ORDER BY, so its rows are sorted here before they are
        // compared.
        QCOMPARE(sorted(names(PetStore(db()).find(text))), expected);
    }

    // ---- the people list (prefix) and the person picker (a name anywhere)

    void peopleList_data() {
        QTest::addColumn<PeopleField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected");         // in the list's order
        const QStringList ueber = {"überall", "Übermann"}; // Z to A
        QTest::newRow("über finds Über and über") << PeopleField::Name << "über"
                                                  << "%" << ueber;
        QTest::newRow("ÜBER finds über and Über") << PeopleField::Name << "ÜBER"
                                                  << "%" << ueber;
        // The hit is in the first name "Özlem"; the row is reported by its last name. The name
        // field covers both columns.
        QTest::newRow("first name, Ö typed small") << PeopleField::Name << "öz"
                                                   << "%" << QStringList{"überall"};
        QTest::newRow("é finds É") << PeopleField::Name << "é"
                                   << "%" << QStringList{"Krüger"};
        // "Krüger" holds a ü as its third letter and must stay out. The same text typed into the
        // person picker does find it.
        QTest::newRow("still a prefix: ü inside a name is no hit") << PeopleField::Name << "ü"
                                                                   << "%" << ueber;
        QTest::newRow("ñ inside a name is no hit") << PeopleField::Name << "ñ"
                                                   << "%" << QStringList{};
        QTest::newRow("nÚ begins Núñez") << PeopleField::Name << "nÚ"
                                         << "%" << QStringList{"Núñez"};
        QTest::newRow("city") << PeopleField::City << "mün"
                              << "%" << ueber;
        // A % typed at the front still works as a wildcard in a prefix search, so "%BRÜ" reaches
        // the middle of "SAARBRÜCKEN".
        QTest::newRow("city, leading % finds inside") << PeopleField::City << "%BRÜ"
                                                      << "%" << QStringList{"Núñez"};
        QTest::newRow("country") << PeopleField::Country << "ÖST"
                                 << "%" << QStringList{"Übermann"};
        QTest::newRow("e-mail, typed in capitals") << PeopleField::EMail << "JÜ"
                                                   << "%" << QStringList{"Übermann"};
        QTest::newRow("e-mail, stored in capitals") << PeopleField::EMail << "özlem@"
                                                    << "%" << QStringList{"überall"};
        // Four letters are enough here, so the list takes the state as a beginning: "FÖRD" fits
        // both "Förderer" and "förderer".
        QTest::newRow("state entry, any case") << PeopleField::Name << ""
                                               << "FÖRD" << ueber;
    }

    void peopleList() {
        QFETCH(PeopleField, field);
        QFETCH(QString, text);
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        // Compared in the order of the list, which runs from Z to A for a name search and so puts
        // "überall" before "Übermann".
        QCOMPARE(lastNames(PeopleStore(db()).list(field, text, state)), expected);
    }

    void personPicker_data() {
        QTest::addColumn<PeopleField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected"); // in the list's order
        // "Núñez" stays out although it has an accented u: ú and ü are different letters, and
        // folding keeps them apart.
        QTest::newRow("ü anywhere in a name")
            << PeopleField::Name << "ü"
            << "%" << QStringList{"überall", "Übermann", "Krüger"};
        QTest::newRow("ÑE inside Núñez") << PeopleField::Name << "ÑE"
                                         << "%" << QStringList{"Núñez"};
        // Found through the first name "Éric". "Bernd" contains a plain "er" and is no hit,
        // because the accent counts.
        QTest::newRow("ÉR finds Éric") << PeopleField::Name << "ÉR"
                                       << "%" << QStringList{"Krüger"};
        // "München" and "MÜNSTER" both have "ün" from their second letter on. The picker looks
        // inside names but takes a city from its start, so nothing is found.
        QTest::newRow("city is still a prefix") << PeopleField::City << "ün"
                                                << "%" << QStringList{};
        QTest::newRow("city") << PeopleField::City << "MÜN"
                              << "%" << QStringList{"überall", "Übermann"};
        QTest::newRow("e-mail") << PeopleField::EMail << "jü"
                                << "%" << QStringList{"Übermann"};
        QTest::newRow("status entry, whole, any case")
            << PeopleField::Name << ""
            << "FÖRDERER" << QStringList{"überall", "Übermann"};
    }

    void personPicker() {
        QFETCH(PeopleField, field);
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        QCOMPARE(lastNames(PeopleStore(db()).pick(field, text, status)), expected);
    }

    void personFind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // sorted
        QTest::newRow("übermann finds Übermann") << "übermann" << QStringList{"Übermann"};
        QTest::newRow("JÜRGEN finds Jürgen") << "JÜRGEN" << QStringList{"Übermann"};
        QTest::newRow("ü in last or first name")
            << "ü" << QStringList{"Krüger", "Übermann", "überall"};
        QTest::newRow("Ñ finds ñ") << "Ñ" << QStringList{"Núñez"};
        // "Adler" is here because of the first name "Bernd"; the other two contain "ber" in their
        // last names.
        QTest::newRow("ASCII as before") << "BER" << QStringList{"Adler", "Übermann", "überall"};
    }

    void personFind() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(sorted(lastNames(PeopleStore(db()).find(text))), expected);
    }

    // After a reconnect (a restore, a wake from sleep) the searches still fold.
    void foldingOutlivesAReconnect() {
        // The typed ü makes the search compare through pt_fold, so the new connection has to know
        // that function again, or the statement could not run. The rows were committed in init()
        // and are still there afterwards.
        m_home->core.DB_Disconnect();
        m_home->core.DB_Connect();
        QCOMPARE(lastNames(PeopleStore(db()).find(QStringLiteral("übermann"))),
                 QStringList{"Übermann"});
    }

    // ---- the filter statements

    void animalFilter_data() {
        // Each row changes a criteria object that is otherwise at its defaults, so the fields it
        // does not set add no condition.
        QTest::addColumn<PetEdit>("edit");
        QTest::addColumn<QStringList>("expected"); // by animal number
        QTest::newRow("name begins, Ü typed")
            << PetEdit([](auto& c) { c.name = "Ü"; }) << QStringList{"Übermut", "übel"};
        QTest::newRow("name is still a prefix")
            << PetEdit([](auto& c) { c.name = "über"; }) << QStringList{"Übermut"};
        // "Café" also contains an é, but at its end. It stays out because this filter compares
        // from the start of the name.
        QTest::newRow("name, É typed small")
            << PetEdit([](auto& c) { c.name = "é"; }) << QStringList{"Élodie"};
        QTest::newRow("genre entry")
            << PetEdit([](auto& c) { c.genre = "vögel"; }) << QStringList{"Übermut", "übel"};
        QTest::newRow("breed entry") << PetEdit([](auto& c) { c.breed = "Münsterländer"; })
                                     << QStringList{"Ärmel", "öhrchen"};
        QTest::newRow("sex entry")
            << PetEdit([](auto& c) { c.sex = "MÄNNLICH"; }) << QStringList{"Übermut", "übel"};
        // Both conditions must hold. "Café" has the right state too and is kept out by the name,
        // which has to begin with é.
        QTest::newRow("state entry and name") << PetEdit([](auto& c) {
            c.state = "IM TIERHEIM";
            c.name = "é";
        }) << QStringList{"Élodie"};
    }

    void animalFilter() {
        QFETCH(PetEdit, edit);
        QFETCH(QStringList, expected);
        PetFilterCriteria criteria;
        edit(criteria);
        // The fixed C locale keeps the statement independent of the language settings of the
        // machine that runs the test.
        const ListQuery query = PetFilterQuery::build(criteria, QLocale::c()).query;
        QCOMPARE(names(PetStore(db()).rows(query)), expected);
    }

    void peopleFilter_data() {
        QTest::addColumn<PeopleEdit>("edit");
        QTest::addColumn<QStringList>("expected"); // by last name
        QTest::newRow("first name, ü typed small")
            << PeopleEdit([](auto& c) { c.firstname = "jür"; }) << QStringList{"Übermann"};
        QTest::newRow("first name, Ö typed capital")
            << PeopleEdit([](auto& c) { c.firstname = "ÖZ"; }) << QStringList{"überall"};
        QTest::newRow("last name anywhere") << PeopleEdit([](auto& c) { c.lastname = "ÜBER"; })
                                            << QStringList{"Übermann", "überall"};
        // The typed ẞ and the stored ß both count as "ss", so "strasse" is found inside
        // "Hauptstraße 1" and "Bahnhofstraße 3". "Mühlenweg 2" does not contain it.
        QTest::newRow("street") << PeopleEdit([](auto& c) { c.street = "STRAẞE"; })
                                << QStringList{"Krüger", "Übermann"};
        QTest::newRow("country entry")
            << PeopleEdit([](auto& c) { c.country = "österreich"; }) << QStringList{"Übermann"};
        QTest::newRow("city") << PeopleEdit([](auto& c) { c.city = "KÖLN"; })
                              << QStringList{"Krüger"};
        QTest::newRow("note") << PeopleEdit([](auto& c) { c.note = "ärger"; })
                              << QStringList{"Übermann"};
    }

    void peopleFilter() {
        QFETCH(PeopleEdit, edit);
        QFETCH(QStringList, expected);
        PeopleFilterCriteria criteria;
        edit(criteria);
        // The people filter orders by last name and first name, so the result is compared as it
        // comes.
        QCOMPARE(lastNames(PeopleStore(db()).rows(PeopleFilterQuery::build(criteria))), expected);
    }

    // ---- ß as "ss", İ and ı as "i": every search, every spelling typed
    // against every spelling stored, whole words and (where the search
    // finds a text anywhere) inside words

    void spellings_data() {
        // The search itself is a column. It receives the Database when the test runs, because no
        // home exists yet while this table is built.
        QTest::addColumn<Found>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // sorted
        // One search under a common signature. `anywhere` decides whether the texts from the
        // middle of a word are tried on it.
        struct Path {
            const char* name;
            bool anywhere; // the text anywhere in the name, else at its start
            Found found;
        };
        const Path paths[] = {
            {"animal list", true,
             [](Database& db, const QString& text) {
                 // Each path sorts its result, since the searches differ in their own order and
                 // all of them are held against the same expected list.
                 return sorted(names(PetStore(db).list(PetField::Name, text, "%", "%")));
             }},
            {"animal find", true,
             [](Database& db, const QString& text) {
                 return sorted(names(PetStore(db).find(text)));
             }},
            {"animal filter", false,
             [](Database& db, const QString& text) {
                 // Goes through the statement builder and then the store, the same two steps as
                 // the animal filter test, with nothing but the name set.
                 PetFilterCriteria criteria;
                 criteria.name = text;
                 const ListQuery query = PetFilterQuery::build(criteria, QLocale::c()).query;
                 return sorted(names(PetStore(db).rows(query)));
             }},
            {"people list", false,
             [](Database& db, const QString& text) {
                 return sorted(lastNames(PeopleStore(db).list(PeopleField::Name, text, "%")));
             }},
            {"person picker", true,
             [](Database& db, const QString& text) {
                 return sorted(lastNames(PeopleStore(db).pick(PeopleField::Name, text, "%")));
             }},
            {"person find", true,
             [](Database& db, const QString& text) {
                 return sorted(lastNames(PeopleStore(db).find(text)));
             }},
            {"people filter", true,
             [](Database& db, const QString& text) {
                 // Sets the last name alone, which this filter finds anywhere, whereas the animal
                 // filter above takes its name from the start.
                 PeopleFilterCriteria criteria;
                 criteria.lastname = text;
                 return sorted(lastNames(PeopleStore(db).rows(PeopleFilterQuery::build(criteria))));
             }},
        };
        const QStringList street = streetSpellings();
        const QStringList ipek = ipekSpellings();
        struct Typed {
            const char* text;
            QStringList expected;
            bool inside; // found inside a word only
        };
        QList<Typed> typed;
        // Adds a text that stands at the start of the stored names, so the prefix searches have to
        // find it too.
        const auto word = [&typed](const char* text, const QStringList& expected) {
            typed.append({text, expected, false});
        };
        // Adds a text from the middle of the stored names, which a prefix search must not be asked
        // for.
        const auto inside = [&typed](const char* text, const QStringList& expected) {
            typed.append({text, expected, true});
        };
        word("straße", street);
        word("STRASSE", street);
        word("STRAẞE", street);
        word("strasse", street);
        // Ends in the middle of what a stored ß stands for plus the rest of the word: "strass"
        // begins "strasse", so all four spellings are hits.
        word("Strass", street);
        word("ipek", ipek);
        word("IPEK", ipek);
        word("İPEK", ipek);
        word("ıpek", ipek);
        word("i\u0307pek", ipek);
        word("IPEKÇI", {"İpekçi"});
        inside("ASSE", street);
        inside("aße", street);
        // The text ends on the sharp s itself: "raẞ" becomes "rass", which lies inside "strasse".
        inside("raẞ", street);
        inside("PEKÇİ", {"İpekçi"});
        // Crosses the searches with the texts. Seven searches take the eleven word texts, and the
        // five that look anywhere also take the four inner ones, which makes 7 x 11 + 5 x 4 = 97
        // rows.
        for (const Path& path : paths) {
            for (const Typed& row : typed) {
                if (row.inside && !path.anywhere)
                    continue;
                // The row name joins search and text, so a failure shows which pair broke. The
                // text is read as UTF-8, the encoding its special letters need.
                QTest::addRow("%s: %s", path.name, row.text)
                    << path.found << QString::fromUtf8(row.text) << row.expected;
            }
        }
    }

    void spellings() {
        QFETCH(Found, search);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The spellings come on top of the rows from init(). None of those names contains a typed
        // text ("GROẞ" gives "gross", not "rass"), so the expected lists are complete.
        addSpellings();
        QCOMPARE(search(db(), text), expected);
    }

    // Which typed texts compare through pt_fold: a letter beyond ASCII, an
    // "i" or an "ss" in either case; every other text runs the plain
    // statement.
    void needsFolding_data() {
        // The function sees the finished pattern, wildcards included, so % and _ must not count as
        // a reason to fold.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("folds");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("plain letters") << "%Bello%" << false;
        QTest::newRow("one s") << "%Stras%" << false;
        // Two s count only when they are neighbours. A wildcard between them breaks the pair,
        // although the text holds three s in all.
        QTest::newRow("s and s apart") << "s_s%s" << false;
        QTest::newRow("digits and wildcards") << "%2024-_7%" << false;
        // Being ASCII is not enough to skip folding: a typed "i" must also meet a stored İ or ı,
        // and a typed "ss" a stored ß.
        QTest::newRow("i") << "%i%" << true;
        QTest::newRow("I") << "MAX I%" << true;
        QTest::newRow("ss") << "%ss%" << true;
        // The pair is mixed in case, a small s followed by a capital one, and still has to be
        // recognised.
        QTest::newRow("sS") << "STRAsS%" << true;
        QTest::newRow("SS") << "SS" << true;
        QTest::newRow("umlaut") << "ü%" << true;
        QTest::newRow("sharp s") << "ß" << true;
        QTest::newRow("dotless i") << "ı" << true;
    }

    void needsFolding() {
        QFETCH(QString, pattern);
        QFETCH(bool, folds);
        QCOMPARE(ListRows::needsFolding(pattern), folds);
    }

    // ---- the statements

    // An ASCII text without "i" or "ss" runs the statement the search always
    // ran, word for word; a text beyond ASCII, or with an "i" or an "ss",
    // runs the same statement with its comparisons through pt_fold.
    void asciiKeepsItsStatement_data() {
        // Each row names a search, a text that must keep the plain statement, a text that must
        // fold, and the exact plain statement.
        QTest::addColumn<Search>("search");
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QString>("folded");
        QTest::addColumn<QString>("statement"); // the one for the ASCII text
        // The animal list and the animal find select the same columns, so both build their
        // expected statement on this text.
        const QString pets = QStringLiteral("SELECT GUID, intake_day, cross, name, genre, breed, "
                                            "state, transponder, petID FROM pet WHERE ");
        const QString people = QStringLiteral("SELECT GUID, lastname, firstname, country, zip, "
                                              "city, status FROM people WHERE ");
        // The picker selects fewer columns than the people list and therefore needs a beginning of
        // its own.
        const QString picked =
            QStringLiteral("SELECT GUID, lastname, firstname, zip, city FROM people WHERE ");
        // Makes a list search for one field. The field is captured by value because the function
        // is stored in the table and called long after this call has ended.
        const auto petList = [](PetField field) {
            return Search([field](Database& db, const QString& text) {
                return statementOf([&] { PetStore(db).list(field, text, "%", "%"); });
            });
        };
        QTest::newRow("animal list, name") << petList(PetField::Name) << "el"
                                           << "ü" << pets + "name LIKE ? ORDER BY name, genre";
        QTest::newRow("animal list, animal number")
            << petList(PetField::PetID) << "Dog"
            << "Vögel" << pets + "petID LIKE ? ORDER BY name, genre";
        // The genre is the varied text here. The empty name adds no condition, so the genre
        // comparison stands alone after WHERE.
        QTest::newRow("animal list, genre") << Search([](Database& db, const QString& genre) {
            return statementOf([&] { PetStore(db).list(PetField::Name, "", genre, "%"); });
        }) << "Dog"
                                            << "Vögel"
                                            << pets + "genre LIKE ? ORDER BY name, genre";
        // The plain find wraps its column in lower(). In the folded statement pt_fold takes the
        // place of lower(), and shape() strips either one, so the two can be compared.
        QTest::newRow("animal find") << Search([](Database& db, const QString& text) {
            return statementOf([&] { PetStore(db).find(text); });
        }) << "el"
                                     << "ü" << pets + "lower(name) LIKE ?";
        QTest::newRow("people list, name")
            << Search([](Database& db, const QString& text) {
                   // A real status instead of "%" brings in the three status comparisons. "Member"
                   // is ASCII without an i or an ss, so it gives the statement no reason to fold
                   // and the name decides.
                   return statementOf(
                       [&] { PeopleStore(db).list(PeopleField::Name, text, "Member"); });
               })
            << "Ber"
            << "Über"
            << people + "(lastname LIKE ? OR firstname LIKE ?) AND (status LIKE ? OR status2 "
                        "LIKE ? OR status3 LIKE ?) ORDER BY lastname DESC";
        // The comparison sits in a subquery over com and already wraps its column in IFNULL. This
        // is the nested case that the pattern in shape() has to cope with.
        QTest::newRow("people list, e-mail")
            << Search([](Database& db, const QString& text) {
                   return statementOf([&] { PeopleStore(db).list(PeopleField::EMail, text, "%"); });
               })
            << "a"
            << "jü"
            << people + "GUID IN (SELECT people_GUID FROM com WHERE kind = 'eMail' AND "
                        "IFNULL(number, '') LIKE ?) ORDER BY lastname";
        QTest::newRow("person picker, city") << Search([](Database& db, const QString& text) {
            return statementOf([&] { PeopleStore(db).pick(PeopleField::City, text, "%"); });
        }) << "Ber"
                                             << "Mün"
                                             << picked + "city LIKE ? ORDER BY lastname DESC";
        QTest::newRow("person find")
            << Search([](Database& db, const QString& text) {
                   return statementOf([&] { PeopleStore(db).find(text); });
               })
            << "ber"
            << "über" << people + "(lower(lastname) LIKE ? OR lower(firstname) LIKE ?)";
        // The two filter searches return the text of the built statement and run nothing, which is
        // why their Database parameter has no name.
        QTest::newRow("animal filter, name")
            << Search([](Database&, const QString& text) {
                   PetFilterCriteria criteria;
                   criteria.name = text;
                   return PetFilterQuery::build(criteria, QLocale::c()).query.sql;
               })
            << "B"
            << "Ü"
            << "SELECT " + PetFilterQuery::columns() + " FROM pet WHERE name LIKE ? ORDER BY petID";
        QTest::newRow("people filter, city")
            << Search([](Database&, const QString& text) {
                   PeopleFilterCriteria criteria;
                   criteria.city = text;
                   return PeopleFilterQuery::build(criteria).sql;
               })
            << "Ber"
            << "Köln"
            << "SELECT " + PeopleFilterQuery::columns() +
                   " FROM people WHERE city LIKE ? ORDER BY lastname, firstname";
        // ASCII texts with an "i" or an "ss" compare through pt_fold; one
        // without (a single s, as in "Stras" on the way to "Strasse")
        // keeps the statement word for word.
        const Search byName = petList(PetField::Name);
        // "ipek" is pure ASCII and folds because of its i. "Stras" ends one letter before the pair
        // and keeps the plain statement.
        QTest::newRow("animal list, name \"ipek\"")
            << byName << "Stras"
            << "ipek" << pets + "name LIKE ? ORDER BY name, genre";
        QTest::newRow("animal list, name \"STRASSE\"")
            << byName << "STRAS"
            << "STRASSE" << pets + "name LIKE ? ORDER BY name, genre";
        QTest::newRow("animal list, state \"In shelter\"")
            << Search([](Database& db, const QString& state) {
                   return statementOf([&] { PetStore(db).list(PetField::Name, "", "%", state); });
               })
            << "Rehomed"
            << "In shelter" << pets + "state LIKE ? ORDER BY name, genre";
        QTest::newRow("animal find \"I\"") << Search([](Database& db, const QString& text) {
            return statementOf([&] { PetStore(db).find(text); });
        }) << "Stras"
                                           << "I" << pets + "lower(name) LIKE ?";
        // The two texts differ by the wildcard alone: "S_s" keeps its letters apart and runs the
        // plain statement, "Ss" is a pair and folds.
        QTest::newRow("people list, name \"Ss\"")
            << Search([](Database& db, const QString& text) {
                   return statementOf([&] { PeopleStore(db).list(PeopleField::Name, text, "%"); });
               })
            << "S_s"
            << "Ss" << people + "(lastname LIKE ? OR firstname LIKE ?) ORDER BY lastname DESC";
    }

    void asciiKeepsItsStatement() {
        QFETCH(Search, search);
        QFETCH(QString, ascii);
        QFETCH(QString, folded);
        QFETCH(QString, statement);
        // Runs the ASCII text first and holds its statement against the expected one word for
        // word, lower() included. The shape comparison further down then has a checked statement
        // to lean on.
        const QString plain = search(db(), ascii);
        QCOMPARE(plain, statement);
        const QString throughFold = search(db(), folded);
        // shape() hides the wrappers, so it could not tell a folded statement from a plain one.
        // These two checks prove first that pt_fold is in use and that no lower() is left beside
        // it; the statement is printed on failure.
        QVERIFY2(throughFold.contains(QLatin1String("pt_fold(")), qPrintable(throughFold));
        QVERIFY2(!throughFold.contains(QLatin1String("lower(")), qPrintable(throughFold));
        // With the wrappers gone, columns, conditions, brackets and order must be identical, so
        // folding may change how a column is compared and nothing else about the search.
        QCOMPARE(shape(throughFold), shape(plain));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSearchFolding)
#include "tst_search_folding.moc"
