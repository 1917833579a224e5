/*
 * Fills a shelter database with invented people, animals and their medical, diary and link
 * records, and can first create that database with its seed rows. fill() puts the work in one
 * transaction: a Generator writes the rows, then writeAttachments() hangs files on the tests and
 * vaccinations that are already there. Inside the Generator the value lists are read first, then
 * people are written, then animals, because each step looks up what the one before it left in
 * memory. The draws come from random streams seeded by the options. Many tables of texts and
 * weights are read by position, so their order matters as much as their content.
 */
#include "Fixture.h"

#include "app/AppCore.h"
#include "base/Guid.h"
#include "base/InstallSettings.h"
#include "db/Database.h"
#include "db/Seeds.h"
#include "text/strings/GeneralStrings.h"

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Fixture {

namespace {

// ---------------------------------------------------------------- texts

// A text in the two languages the program ships.
struct Text {
    // Both spellings are UTF-8, because tr() decodes them with fromUtf8(); they must mean the
    // same, since one draw picks the pair before the language is chosen.
    const char* de;
    const char* en;
};

struct Place {
    // Kept as text: a number would lose the leading zero of "01067" and could not hold "LS1 4AP".
    const char* zip;
    const char* city;
    const char* area; // the dialling code of the place's landlines
};

// pick() takes the array's own length as its range, so entries can be added without touching a
// count, but the same seed then draws other names from the list.
const char* const kGermanFemale[] = {
    "Anna",   "Maria",  "Julia",    "Laura",  "Sabine", "Petra", "Monika",   "Claudia",
    "Katrin", "Nicole", "Stefanie", "Andrea", "Birgit", "Ute",   "Lena",     "Sophie",
    "Hannah", "Lea",    "Miriam",   "Jana",   "Heike",  "Karin", "Gabriele", "Ingrid",
    "Jutta",  "Sandra", "Tanja",    "Silke",  "Renate", "Doris", "Carina",   "Jasmin",
};
const char* const kGermanMale[] = {
    "Thomas", "Michael",   "Andreas", "Stefan", "Frank",    "Jürgen", "Klaus",  "Peter",
    "Markus", "Christian", "Tobias",  "Jan",    "Lukas",    "Felix",  "Jonas",  "Sebastian",
    "Uwe",    "Wolfgang",  "Dieter",  "Bernd",  "Matthias", "Holger", "Dirk",   "Ralf",
    "Timo",   "Florian",   "Niklas",  "Paul",   "Moritz",   "Simon",  "Oliver", "Kai",
};
const char* const kGermanLast[] = {
    "Müller",   "Schmidt",  "Schneider", "Fischer",    "Weber",  "Meyer",   "Wagner",  "Becker",
    "Schulz",   "Hoffmann", "Schäfer",   "Koch",       "Bauer",  "Richter", "Klein",   "Wolf",
    "Schröder", "Neumann",  "Schwarz",   "Zimmermann", "Braun",  "Krüger",  "Hofmann", "Hartmann",
    "Lange",    "Schmitt",  "Werner",    "Schmitz",    "Krause", "Meier",   "Lehmann", "Schmid",
    "Schulze",  "Maier",    "Köhler",    "Herrmann",   "König",  "Walter",  "Mayer",   "Huber",
    "Kaiser",   "Fuchs",    "Peters",    "Lang",       "Scholz", "Möller",  "Weiß",    "Jung",
    "Hahn",     "Vogel",
};
const char* const kEnglishFemale[] = {
    "Emma",  "Olivia", "Amelia", "Isla",      "Ava",   "Mia",     "Grace", "Sophie",
    "Lily",  "Emily",  "Ella",   "Charlotte", "Ruby",  "Chloe",   "Lucy",  "Hannah",
    "Sarah", "Rachel", "Helen",  "Claire",    "Laura", "Joanne",  "Susan", "Margaret",
    "Karen", "Alison", "Fiona",  "Nicola",    "Kate",  "Jessica", "Megan", "Holly",
};
const char* const kEnglishMale[] = {
    "Oliver",  "George", "Harry",  "Jack",   "Noah",    "Charlie", "Thomas", "James",
    "William", "Oscar",  "Henry",  "Leo",    "Alfie",   "Joshua",  "Daniel", "Samuel",
    "David",   "Paul",   "Mark",   "Andrew", "Richard", "Steven",  "Peter",  "Michael",
    "Simon",   "Stuart", "Gareth", "Iain",   "Neil",    "Martin",  "Adam",   "Luke",
};
const char* const kEnglishLast[] = {
    "Smith",   "Jones",     "Williams", "Taylor",   "Brown",    "Davies",   "Evans",  "Wilson",
    "Thomas",  "Johnson",   "Roberts",  "Robinson", "Thompson", "Wright",   "Walker", "White",
    "Edwards", "Hughes",    "Green",    "Hall",     "Lewis",    "Harris",   "Clarke", "Patel",
    "Jackson", "Wood",      "Turner",   "Martin",   "Cooper",   "Hill",     "Ward",   "Morris",
    "Moore",   "Clark",     "Lee",      "King",     "Baker",    "Harrison", "Morgan", "Allen",
    "James",   "Scott",     "Phillips", "Watson",   "Davis",    "Parker",   "Price",  "Bennett",
    "Young",   "Griffiths",
};

const char* const kGermanStreets[] = {
    "Hauptstraße",  "Schulstraße",    "Gartenstraße",  "Bahnhofstraße", "Dorfstraße",
    "Bergstraße",   "Lindenstraße",   "Kirchstraße",   "Waldstraße",    "Ringstraße",
    "Mühlenweg",    "Birkenweg",      "Am Sportplatz", "Rosenweg",      "Friedhofstraße",
    "Goethestraße", "Schillerstraße", "Wiesenweg",     "Feldstraße",    "Ahornweg",
};
const char* const kEnglishStreets[] = {
    "High Street",   "Station Road", "Main Street",   "Park Road",   "Church Road",
    "Church Street", "London Road",  "Victoria Road", "Green Lane",  "Manor Road",
    "Church Lane",   "Park Avenue",  "The Avenue",    "Queens Road", "New Road",
    "Grange Road",   "Kings Road",   "Mill Lane",     "School Lane", "Highfield Road",
};
const Place kGermanPlaces[] = {
    {"10115", "Berlin", "030"},
    {"20095", "Hamburg", "040"},
    {"80331", "München", "089"},
    {"50667", "Köln", "0221"},
    {"60311", "Frankfurt am Main", "069"},
    {"01067", "Dresden", "0351"},
    {"04109", "Leipzig", "0341"},
    {"30159", "Hannover", "0511"},
    {"28195", "Bremen", "0421"},
    {"90402", "Nürnberg", "0911"},
    {"44135", "Dortmund", "0231"},
    {"45127", "Essen", "0201"},
    {"70173", "Stuttgart", "0711"},
    {"48143", "Münster", "0251"},
    {"24103", "Kiel", "0431"},
    {"18055", "Rostock", "0381"},
    {"99084", "Erfurt", "0361"},
    {"39104", "Magdeburg", "0391"},
    {"66111", "Saarbrücken", "0681"},
    {"55116", "Mainz", "06131"},
};
// The codes vary in length ("029", "01904"); writePeople() appends the rest of the number to them
// without padding.
const Place kEnglishPlaces[] = {
    {"LS1 4AP", "Leeds", "0113"},     {"M1 1AE", "Manchester", "0161"},
    {"B1 1BB", "Birmingham", "0121"}, {"BS1 4DJ", "Bristol", "0117"},
    {"YO1 7HH", "York", "01904"},     {"NE1 4ST", "Newcastle upon Tyne", "0191"},
    {"EH1 1YZ", "Edinburgh", "0131"}, {"CF10 1EP", "Cardiff", "029"},
    {"NR2 1NH", "Norwich", "01603"},  {"OX1 1DP", "Oxford", "01865"},
    {"L1 8JQ", "Liverpool", "0151"},  {"S1 2HE", "Sheffield", "0114"},
};

const Text kJobs[] = {
    {"Lehrerin", "Teacher"},
    {"Krankenpfleger", "Nurse"},
    {"Ingenieur", "Engineer"},
    {"Rentnerin", "Retired"},
    {"Student", "Student"},
    {"Verkäuferin", "Shop assistant"},
    {"Tierarzthelferin", "Veterinary nurse"},
    {"Landwirt", "Farmer"},
    {"Bürokauffrau", "Office clerk"},
    {"Polizist", "Police officer"},
    {"Softwareentwickler", "Software developer"},
    {"Erzieherin", "Nursery teacher"},
};
const Text kMaritalStatus[] = {
    {"Ledig", "Single"},        {"Verheiratet", "Married"}, {"Getrennt", "Separated"},
    {"Geschieden", "Divorced"}, {"Verwitwet", "Widowed"},
};
const Text kPeopleNotes[] = {
    {"Hat Erfahrung mit Hunden aus dem Tierschutz.", "Experienced with rescue dogs."},
    {"Garten vorhanden, eingezäunt.", "Has a fenced garden."},
    {"Bitte nur abends anrufen.", "Please call in the evening only."},
    {"Hilft beim Sommerfest.", "Helps at the summer fair."},
    {"Spendet regelmäßig Futter.", "Donates food regularly."},
};

const char* const kPetNames[] = {
    "Bella",     "Luna",   "Max",    "Balu",   "Rocky",  "Milo",    "Emma",     "Paula",
    "Sammy",     "Lucky",  "Nala",   "Kira",   "Simba",  "Leo",     "Charly",   "Lilly",
    "Sam",       "Jack",   "Amy",    "Bruno",  "Oskar",  "Momo",    "Felix",    "Mia",
    "Tiger",     "Minka",  "Mausi",  "Susi",   "Blacky", "Rex",     "Lady",     "Benny",
    "Finn",      "Loki",   "Bailey", "Daisy",  "Ronja",  "Socke",   "Pepper",   "Coco",
    "Filou",     "Frieda", "Gizmo",  "Hector", "Ivy",    "Jasper",  "Kalle",    "Lotte",
    "Merlin",    "Nelly",  "Odin",   "Pablo",  "Quincy", "Rudi",    "Snoopy",   "Tessa",
    "Udo",       "Vicky",  "Wilma",  "Xaver",  "Yoda",   "Zorro",   "Hoppel",   "Krümel",
    "Pünktchen", "Kiwi",   "Bubi",   "Flocke", "Stupsi", "Wuschel", "Fienchen", "Karlchen",
};
const Text kColours[] = {
    {"schwarz", "black"},   {"weiß", "white"},
    {"braun", "brown"},     {"grau", "grey"},
    {"rot", "red"},         {"schwarz-weiß", "black and white"},
    {"getigert", "tabby"},  {"dreifarbig", "tricolour"},
    {"creme", "cream"},     {"gestromt", "brindle"},
    {"sandfarben", "fawn"},
};
// "Unknown" must stay at index 2: writeAnimal() takes that index for 3 % of the animals and draws
// between indexes 0 and 1 for the others.
const Text kSex[] = {{"Männlich", "Male"}, {"Weiblich", "Female"}, {"Unbekannt", "Unknown"}};
// Index 2 is taken directly for kinds other than dogs and cats, so the unknown entry has to stay
// last.
const Text kNeutered[] = {
    {"Kastriert", "Neutered"}, {"Nicht kastriert", "Not Neutered"}, {"Unbekannt", "Unknown"}};
const Text kFur[] = {{"Kurz", "Short"}, {"Mittel", "Medium"}, {"Lang", "Long"}};
const Text kRehoming[] = {
    {"Freigegeben", "Cleared"}, {"In Vorbereitung", "Prepared"}, {"Gesperrt", "Blocked"}};
const Text kIntakeReasons[] = {
    {"Umzug", "Moving house"},           {"Allergie in der Familie", "Allergy in the family"},
    {"Keine Zeit mehr", "Lack of time"}, {"Trennung", "Separation"},
    {"Tod des Halters", "Owner died"},   {"Überforderung", "Owner overwhelmed"},
    {"Nachwuchs", "New baby"},           {"Vermieter erlaubt keine Tiere", "Landlord refuses pets"},
};
const Text kDescriptions[] = {
    {"Freundlich und verschmust, sucht ein ruhiges Zuhause.",
     "Friendly and cuddly, looking for a quiet home."},
    {"Aufgeweckt und neugierig, braucht Beschäftigung.", "Lively and curious, needs activity."},
    {"Anfangs schüchtern, taut schnell auf.", "Shy at first, warms up quickly."},
    {"Verträglich mit Artgenossen und Kindern.", "Gets on with other animals and children."},
    {"Älteres Tier, sucht einen Platz für den Lebensabend.",
     "Older animal looking for a retirement home."},
    {"Sehr aktiv, ideal für sportliche Menschen.", "Very active, ideal for sporty people."},
};
const Text kBehaviour[] = {
    {"ruhig", "calm"},
    {"verspielt", "playful"},
    {"ängstlich", "anxious"},
    {"selbstbewusst", "confident"},
    {"anhänglich", "affectionate"},
    {"stur", "stubborn"},
};
const Text kTolerance[] = {
    {"verträglich mit Hunden", "good with dogs"},
    {"verträglich mit Katzen", "good with cats"},
    {"nicht mit Katzen", "not with cats"},
    {"kinderlieb", "good with children"},
    {"Einzeltier", "only pet"},
};
const Text kCountriesOfOrigin[] = {
    {"Spanien", "Spain"},  {"Rumänien", "Romania"},  {"Griechenland", "Greece"},
    {"Ungarn", "Hungary"}, {"Portugal", "Portugal"}, {"Italien", "Italy"},
};
const Text kTransportPlaces[] = {
    {"Flughafen Frankfurt", "Heathrow Airport"},
    {"Flughafen München", "Manchester Airport"},
    {"Autohof Würzburg", "Dover ferry port"},
    {"Tierheim", "Shelter"},
};
const Text kDeathReasons[] = {
    {"Altersschwäche", "Old age"}, {"Nierenversagen", "Kidney failure"}, {"Tumor", "Tumour"},
    {"Unfall", "Accident"},        {"eingeschläfert", "Euthanised"},
};
const Text kRehomeNotes[] = {
    {"Schutzvertrag unterschrieben.", "Adoption contract signed."},
    {"Nachkontrolle in 4 Wochen.", "Follow-up visit in 4 weeks."},
    {"Schutzgebühr bar bezahlt.", "Adoption fee paid in cash."},
};
const Text kLinkStates[] = {
    {"Pate", "Sponsor"},
    {"Interessent", "Interested"},
    {"Gassigeher", "Dog walker"},
    {"Pflegestelle", "Foster carer"},
};
// Kept apart from kLinkStates so that only an animal whose intake kind is "found" gets this link,
// and not one drawn at random.
const Text kFinderLink = {"Finder", "Finder"};
const char* const kGermanMobilePrefixes[] = {"0151", "0152", "0160", "0170", "0171", "0176"};
// These domains are reserved for examples, so an invented address cannot belong to a real mailbox.
const char* const kMailDomains[] = {"example.com", "example.org", "example.net"};

struct Treatment {
    Text diagnosis;
    Text treatment;
    // Empty in both languages when the treatment needs no medicine. writeMedical() tests the
    // English text alone, so the two must be empty together.
    Text medication;
};
// The first entry has to be the intake examination: writeMedical() uses index 0 for the first
// visit of an animal. Later visits draw from the whole table, so it can come up again.
const Treatment kTreatments[] = {
    {{"ohne Befund", "no findings"}, {"Eingangsuntersuchung", "Intake examination"}, {"", ""}},
    {{"Kastration", "Neutering"},
     {"Kastration unter Vollnarkose", "Neutering under anaesthesia"},
     {"Metacam", "Metacam"}},
    {{"Zahnstein", "Tartar"}, {"Zahnsanierung", "Dental scaling"}, {"", ""}},
    {{"Otitis externa", "Otitis externa"},
     {"Ohrreinigung, Ohrentropfen", "Ear cleaning, ear drops"},
     {"Surolan", "Surolan"}},
    {{"Durchfall", "Diarrhoea"},
     {"Schonkost, Kotprobe", "Bland diet, stool sample"},
     {"Canikur Pro", "Canikur Pro"}},
    {{"Bisswunde", "Bite wound"}, {"Wundversorgung", "Wound care"}, {"Amoxicillin", "Amoxicillin"}},
    {{"Flohbefall", "Flea infestation"},
     {"Antiparasitikum", "Flea treatment"},
     {"Frontline", "Frontline"}},
    {{"Leishmaniose", "Leishmaniasis"},
     {"Dauermedikation, jährliche Titerbestimmung", "Long-term medication, yearly titre"},
     {"Allopurinol 300 mg", "Allopurinol 300 mg"}},
    {{"Arthrose", "Arthritis"}, {"Schmerztherapie", "Pain management"}, {"Meloxicam", "Meloxicam"}},
};
// The empty entry leaves about one treatment in four without a result.
const Text kTreatmentResults[] = {
    {"", ""},
    {"gut verheilt", "healed well"},
    {"Kontrolle in 14 Tagen", "check again in 14 days"},
    {"ohne Komplikationen", "without complications"},
};
const Text kMedications[] = {
    {"Metacam 1,5 mg/ml", "Metacam 1.5 mg/ml"},   {"Amoxicillin 250 mg", "Amoxicillin 250 mg"},
    {"Allopurinol 300 mg", "Allopurinol 300 mg"}, {"Milbemax", "Milbemax"},
    {"Prednisolon 5 mg", "Prednisolone 5 mg"},    {"L-Thyroxin 0,2 mg", "Levothyroxine 0.2 mg"},
    {"Vetmedin 5 mg", "Vetmedin 5 mg"},           {"Semintra 4 mg/ml", "Semintra 4 mg/ml"},
};
const Text kDosages[] = {
    {"2 x 1 Tbl. tgl.", "2 x 1 daily."},
    {"1 x 1 Tbl. tgl.", "1 x 1 daily."},
    {"0,5 ml 1 x tgl.", "0.5 ml once daily"},
    {"1 x monatlich", "once a month"},
    {"1/2 Tbl. morgens", "1/2 tablet in the morning"},
};
// The English text "Rabies" is also a key: writeMedical() compares it letter for letter to choose
// the three-year validity, here and in the cats' list.
const Text kVaccinationsDog[] = {
    {"Tollwut", "Rabies"},
    {"SHPPi", "DHPPi"},
    {"Leptospirose", "Leptospirosis"},
    {"Zwingerhusten", "Kennel cough"},
};
const Text kVaccinationsCat[] = {{"RCP", "RCP"}, {"Tollwut", "Rabies"}, {"FeLV", "FeLV"}};
const Text kVaccinationsRodent[] = {{"RHD-2", "RHD-2"}, {"Myxomatose", "Myxomatosis"}};
const Text kTestsDog[] = {
    {"Leishmaniose Titer", "Leishmania titre"},
    {"Mittelmeerprofil", "Mediterranean profile"},
    {"Herzwurm Schnelltest", "Heartworm rapid test"},
    {"Giardien", "Giardia"},
};
const Text kTestsCat[] = {
    {"FIV/FeLV Schnelltest", "FIV/FeLV rapid test"},
    {"Giardien", "Giardia"},
    {"Blutbild", "Blood count"},
};
// Repeated entries act as weights: three of the five are negative, so about 60 % of the tests come
// out that way.
const Text kTestResults[] = {
    {"negativ", "negative"},
    {"negativ", "negative"},
    {"negativ", "negative"},
    {"positiv", "positive"},
    {"Titer 1:64, grenzwertig, Kontrolle in 6 Monaten",
     "titre 1:64, borderline, check again in 6 months"},
};
const Text kDiaryEntries[] = {
    {"Frisst gut, ist munter.", "Eating well, lively."},
    {"Erster Spaziergang mit Interessenten.", "First walk with an interested family."},
    {"Gewicht kontrolliert.", "Weight checked."},
    {"Verträgt sich gut mit den anderen Tieren.", "Gets on well with the other animals."},
    {"Tierarztbesuch, siehe Behandlungen.", "Vet visit, see treatments."},
    {"Besuch der Interessenten, zweites Treffen vereinbart.",
     "Visit by the interested family, second meeting arranged."},
    {"Zieht an der Leine, Training begonnen.", "Pulls on the lead, training started."},
    {"Vorkontrolle positiv.", "Home check positive."},
    {"Neue Fotos für die Homepage gemacht.", "New photos taken for the website."},
    {"Hat heute zum ersten Mal gespielt.", "Played for the first time today."},
};
// Authors of diary entries, plain names with no row of their own in the people table.
const char* const kStaff[] = {"Anke", "Birte", "Chris", "Dana", "Eike", "Fabian"};
const Text kPetReminders[] = {
    {"Nachkontrolle vereinbaren.", "Arrange the follow-up visit."},
    {"Impfung auffrischen.", "Booster vaccination due."},
    {"Neue Bilder machen.", "Take new pictures."},
    {"Wurmkur geben.", "Give the worming treatment."},
    {"Kastrationstermin bestätigen.", "Confirm the neutering appointment."},
};
const Text kPeopleReminders[] = {
    {"Zurückrufen wegen Vermittlung.", "Call back about the adoption."},
    {"Spendenquittung schicken.", "Send the donation receipt."},
    {"Patenschaft verlängern?", "Renew the sponsorship?"},
};
// "Normal" stands twice, so it gets half of the reminders, and high and low a quarter each.
const Text kPriorities[] = {
    {"Normal", "Normal"}, {"Normal", "Normal"}, {"Hoch", "High"}, {"Niedrig", "Low"}};
// Used only when the database holds no value list of contact kinds.
const Text kContactKinds[] = {{"Ansprechpartner", "Contact person"},
                              {"Lebenspartner", "Life partner"}};

// The two spellings of each animal kind, to find a kind's breeds in a breed
// list of the other language.
const Text kGenreTwins[] = {{"Hund", "Dog"},     {"Katze", "Cat"},  {"Vogel", "Bird"},
                            {"Nager", "Rodent"}, {"Ziege", "Goat"}, {"Insekt", "Insect"}};

// Breeds a shelter sees far more often than the rest of the list.
const char* const kCommonBreeds[] = {
    "Mischling",
    "Cross",
    "Labrador Retriever",
    "Deutscher Schäferhund",
    "German Shepherd",
    "Jack Russell Terrier",
    "Podenco Canario",
    "Galgo Español",
    "Chihuahua",
    "Beagle",
    "Border Collie",
    "Europäisch Kurzhaar oder Keltisch Kurzhaar",
    "European Shorthair",
    "Britisch Kurzhaar",
    "British Shorthair",
    "Main-Coon-Katze",
    "Maine Coon",
    "Perserkatze",
    "Persian",
};

// Kinds by the position of their entry in the value list of kinds (dog, cat,
// bird, rodent, reptile, insect, exotic), in the shares of a typical shelter.
enum Kind { Dog, Cat, Bird, Rodent, Reptile, Insect, Exotic };

// Ranges of age (days at intake), weight (kg) and size (cm) by kind of animal.
struct Body {
    int minAgeDays, maxAgeDays;
    double minWeight, maxWeight;
    int minSize, maxSize;
};
// Indexed by Kind, so the rows must follow the enum's order. An animal of a kind the shelter added
// itself takes the row of Exotic.
const Body kBodies[] = {
    {70, 14 * 365, 3, 45, 20, 75},      // Dog
    {60, 16 * 365, 2.5, 7, 20, 30},     // Cat
    {180, 20 * 365, 0.03, 1.2, 10, 45}, // Bird
    {60, 5 * 365, 0.1, 3, 8, 40},       // Rodent
    {365, 25 * 365, 0.05, 5, 10, 120},  // Reptile
    {30, 2 * 365, 0.001, 0.05, 2, 10},  // Insect
    {180, 10 * 365, 0.2, 8, 10, 60},    // Exotic
};
// Relative weights, not percentages: they add up to 199, so dogs make 96 of 199, about 48 %, and
// cats 68 of 199, about 34 %.
constexpr std::array kKindWeights = {96, 68, 8, 18, 4, 1, 4};

// States by position in the state list: shelter, rehomed, foster home,
// kennels, dead, unknown.
enum State { InShelter, Rehomed, Foster, Kennels, Dead, UnknownState };
// These add up to 100 and can be read as percentages as long as the state list has no further
// entries; each extra one adds a weight of 1.
constexpr std::array kStateWeights = {30, 45, 10, 5, 5, 5};

// Intake kinds by position: handing in, found, takeover, confiscation, pension.
enum Intake { HandedIn, Found, Takeover, Confiscated, Pension };
// Pension weighs 0, so weighted() does not draw it; writeAnimal() sets it for animals in the
// kennels.
constexpr std::array kIntakeWeights = {45, 25, 20, 10, 0};

// What a person is to the shelter; decides the person's status and the links.
enum Role { Vet, Adopter, FormerOwner, Finder, Sponsor, Helper, Other };
// Percentages in the order of Role. The vets' 2 % would often leave a small database without one,
// which is why writePeople() makes its first person a vet.
constexpr std::array kRoleWeights = {2, 50, 25, 7, 6, 5, 5};
// The role's position in the person-status list.
constexpr std::array kRoleStatus = {9, 1, 2, 3, 6, 7, 16};

const char* const kLongTermEnd = "2067-08-16"; // a medication without end

// ---------------------------------------------------------------- generator

class Generator {
public:
    // Three streams come from one seed, each mixed with its own constant. Whether GUIDs are fixed
    // and how many pictures are written therefore does not shift the draws that choose names,
    // dates and counts. Any language but exactly "de" gives English texts.
    Generator(Database& db, const Options& options, const QString& language)
        : m_db(db), m_options(options), m_german(language == QLatin1String("de")),
          m_random(options.seed), m_guidRandom(options.seed ^ 0x5bd1e995u),
          m_pictureRandom(options.seed ^ 0x27d4eb2fu) {}

    // Meant for one call per object, since the people, the counters and the numbers given out add
    // up in the members.
    void run(Result& result);

    // Pictures written, for the report.
    qint64 m_nPictures = 0, m_pictureBytes = 0, m_smallestPicture = 0, m_largestPicture = 0;

private:
    // -- drawing
    int below(int n) { return n <= 1 ? 0 : int(m_random.bounded(n)); }
    // Both ends are included: between(8, 17) can give 8 and 17. When high is not above low the
    // answer is low and nothing is drawn.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Takes one number from the stream whatever p is. The number lies from 0 up to but not
    // including 1, so p = 0 is never met and p = 1 always is.
    bool chance(double p) { return m_random.generateDouble() < p; }
    double real(double low, double high) { return low + m_random.generateDouble() * (high - low); }
    template <std::size_t N> int weighted(const std::array<int, N>& weights, int count);
    // The array is taken by reference so that its length N is known at compile time; a pointer
    // would lose it.
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[below(int(N))];
    }
    // An empty list gives an empty text without drawing, so a database lacking a value list still
    // gets its rows.
    QString pickText(const QStringList& list) {
        return list.isEmpty() ? QString() : list.at(below(int(list.size())));
    }
    QString tr(const Text& text) const { return QString::fromUtf8(m_german ? text.de : text.en); }
    template <std::size_t N> QString pickTr(const Text (&items)[N]) { return tr(pick(items)); }
    QString day(const QDate& date) const { return date.toString(Qt::ISODate); }
    // Both days are included, hence span + 1. If `to` is not after `from`, the answer is `from`,
    // which covers an animal that left on the day it came.
    QDate dayBetween(const QDate& from, const QDate& to) {
        const qint64 span = from.daysTo(to);
        return span <= 0 ? from : from.addDays(m_random.bounded(span + 1));
    }
    QString digits(int count);
    QString guid();

    // -- what the database holds
    QStringList valueList(QString (*name)(const QString&));
    void readLists();
    QString listEntry(const QStringList& list, int position);
    QString petNumber(int year, const QString& genre);

    // -- rows
    void writePeople();
    void writeAnimal();
    QByteArray picture();
    void writeMedical(const QString& petGuid, Kind kind, const QDate& from, const QDate& to,
                      bool imported);
    void writeReminder(const QString& table, const QString& tableGuid, const QString& ref);
    // An INSERT returns no rows, so a single step() completes it. The counter comes in by
    // reference because each table keeps its own, which run() later copies into the result.
    void insert(Statement& statement, qint64& count, const SqlValues& values) {
        statement.bind(values);
        statement.step();
        ++count;
    }
    int personOf(Role role);

    Database& m_db;
    // Only a reference: the options passed to the constructor must outlive the generator, as they
    // do in fill().
    const Options& m_options;
    const bool m_german;
    // The stream behind nearly all choices. Adding, dropping or moving a draw changes everything
    // drawn after it for the same seed, and with it figures that were measured on the earlier
    // data.
    QRandomGenerator m_random;
    QRandomGenerator m_guidRandom;
    QRandomGenerator m_pictureRandom;

    // value lists in the order of their rows
    QStringList m_genres, m_states, m_intakeKinds, m_housing, m_transport, m_rehomeKinds,
        m_registries, m_personStates, m_communication, m_contactKinds;
    // Keyed by the kind as the breed table spells it, and after readLists() also by the other
    // language's spelling where that one was absent.
    QHash<QString, QStringList> m_breeds;
    QHash<QString, QStringList> m_commonBreeds;
    // Numbers found in the database at the start plus those given out in this run.
    QSet<QString> m_petNumbers;
    // The last count given out for each prefix such as "2024-Hund-", so that the search for a free
    // number does not begin at 1 for every animal.
    QHash<QString, int> m_numberCounters;
    QString m_userGuid;

    // What must be remembered of a person once the row is written: animals, contacts and reminders
    // refer to people by these values without reading the table again.
    struct Person {
        QString guid;
        QString name; // first and last name, for references
        Role role;
    };
    std::vector<Person> m_people;
    // Positions in m_people for each role, not copies, so m_people must keep its order once these
    // are filled.
    std::array<std::vector<int>, kRoleWeights.size()> m_byRole;

    // Prepared in run() and reused for every row. They live as long as the generator, which is why
    // fill() destroys it before the commit.
    std::unique_ptr<Statement> m_pet, m_person, m_com, m_contact, m_link, m_treatment, m_medication,
        m_vaccination, m_test, m_diary, m_reminder;
    qint64 m_nPet = 0, m_nPeople = 0, m_nCom = 0, m_nContact = 0, m_nLink = 0, m_nTreatment = 0,
           m_nMedication = 0, m_nVaccination = 0, m_nTest = 0, m_nDiary = 0, m_nReminder = 0;
};

// Draws a position from 0 to count - 1 in proportion to the weights. `count` is the length of the
// list in the database and may differ from N; weights past a shorter list are ignored.
template <std::size_t N> int Generator::weighted(const std::array<int, N>& weights, int count) {
    // Entries beyond the known positions (added by the shelter) weigh 1 each.
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += i < int(N) ? weights[std::size_t(i)] : 1;
    // Reached with an empty list or with weights that are all zero. For a count of 0 the answer is
    // still 0, so callers must not index an empty list with it; listEntry() checks this.
    if (total <= 0)
        return below(count);
    // Walks the weights until the draw is used up. With {15, 30, 30, 15, 10} and a draw of 50, r
    // goes to 35, then 5, then -25, so position 2 is chosen. A weight of 0 cannot turn r negative
    // and is passed over.
    int r = below(total);
    for (int i = 0; i < count; ++i) {
        r -= i < int(N) ? weights[std::size_t(i)] : 1;
        if (r < 0)
            return i;
    }
    // The draw is below the total, so the loop has answered by then; this line only gives the
    // function a value on every path.
    return count - 1;
}

// Builds text digit by digit, so leading zeros are kept and a run longer than an int can hold,
// such as the nine digits of a chip number, keeps its full width.
QString Generator::digits(int count) {
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'0' + below(10)));
    return text;
}

QString Generator::guid() {
    if (!m_options.fixedGuids)
        return Guid::make();
    // The layout of a random version-4 UUID, as Guid::make makes them.
    std::array<quint32, 4> words;
    // Drawn from a stream of its own, so fixed GUIDs leave the other choices as they are with
    // random ones.
    m_guidRandom.fillRange(words.data(), int(words.size()));
    // Bits 12 to 15 of the second word are the version digit: 0x1234abcd becomes 0x12344bcd.
    words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;
    // The top two bits of the third word become binary 10, the variant mark, so its first hex
    // digit is 8, 9, A or B.
    words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;
    QString text;
    // Each word is padded to eight hex digits, otherwise a small word would shorten the text; the
    // four make 32 characters without dashes.
    for (quint32 word : words)
        text += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return text.toUpper();
}

// `name` is one of the Strings functions that give a value list's name in a language. A list the
// database does not have comes back empty.
QStringList Generator::valueList(QString (*name)(const QString&)) {
    const QString list = name(m_german ? QStringLiteral("de") : QStringLiteral("en"));
    // ORDER BY ID is essential: Kind, State, Intake and the role positions refer to entries by
    // their place in the seeded order.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT name FROM valuelist WHERE value = ? ORDER BY ID"), {list});
    QStringList entries;
    for (int row = 0; row < rows.rowCount(); ++row)
        entries.append(rows.text(row, QStringLiteral("name")));
    return entries;
}

// Must run before any row is written. Everything is read once and kept in memory, so writing an
// animal needs no queries.
void Generator::readLists() {
    m_genres = valueList(&Strings::kVL_PetGenre);
    m_states = valueList(&Strings::kVL_PetState);
    m_intakeKinds = valueList(&Strings::kVL_PetIntake);
    m_housing = valueList(&Strings::kVL_PetHousing);
    m_transport = valueList(&Strings::kVL_PetTransport);
    m_rehomeKinds = valueList(&Strings::kVL_PetRehome);
    m_registries = valueList(&Strings::kVL_PetRegister);
    m_personStates = valueList(&Strings::kVL_PeopleState);
    m_communication = valueList(&Strings::kVL_PeopleCom);
    m_contactKinds = valueList(&Strings::kVL_Contact);

    QSet<QString> common;
    for (const char* breed : kCommonBreeds)
        common.insert(QString::fromUtf8(breed));
    // The fixed order makes a position drawn from a breed list mean the same breed for the same
    // database.
    const RowSet breeds = m_db.select(QStringLiteral("SELECT genre, breed FROM breed ORDER BY ID"));
    for (int row = 0; row < breeds.rowCount(); ++row) {
        const QString genre = breeds.text(row, QStringLiteral("genre"));
        const QString breed = breeds.text(row, QStringLiteral("breed"));
        m_breeds[genre].append(breed);
        // Matched by exact spelling: a common breed that the table writes differently just counts
        // among all the others.
        if (common.contains(breed))
            m_commonBreeds[genre].append(breed);
    }
    // A kind whose breeds are listed under the other language's name.
    for (const Text& twin : kGenreTwins) {
        const QString de = QString::fromUtf8(twin.de);
        const QString en = QString::fromUtf8(twin.en);
        // Copies in whichever direction is missing. If the animal kinds say "Dog" but the breeds
        // stand under "Hund", "Dog" receives the same breeds; when both are there, or neither,
        // nothing changes.
        if (!m_breeds.contains(de) && m_breeds.contains(en)) {
            // value() returns a copy, so the insertion cannot disturb the list being inserted,
            // even if the hash grows.
            m_breeds.insert(de, m_breeds.value(en));
            m_commonBreeds.insert(de, m_commonBreeds.value(en));
        } else if (!m_breeds.contains(en) && m_breeds.contains(de)) {
            m_breeds.insert(en, m_breeds.value(de));
            m_commonBreeds.insert(en, m_commonBreeds.value(de));
        }
    }

    // Lets fill() add to a database that already has animals without giving a number twice.
    const RowSet numbers = m_db.select(QStringLiteral("SELECT petID FROM pet"));
    for (int row = 0; row < numbers.rowCount(); ++row)
        m_petNumbers.insert(numbers.text(row, QStringLiteral("petID")));

    // The user with the lowest ID; writeReminder() assigns most reminders to this one.
    m_userGuid = m_db.select(QStringLiteral("SELECT GUID FROM user ORDER BY ID LIMIT 1"))
                     .text(QStringLiteral("GUID"));
}

// The entry at `position` of a seeded list, or any entry when the shelter's
// list is shorter.
QString Generator::listEntry(const QStringList& list, int position) {
    // Seeded positions hold only while the shelter's list is long enough. Past its end the entry
    // is drawn at random, and an empty list gives an empty text.
    if (position >= 0 && position < list.size())
        return list.at(position);
    return pickText(list);
}

// Numbers of the form year, kind and a four-digit count ("2024-Hund-0017"),
// skipping numbers the database already holds.
QString Generator::petNumber(int year, const QString& genre) {
    const QString prefix = QStringLiteral("%1-%2-").arg(year).arg(genre);
    // A new prefix starts at 0, so its first candidate is 0001. The width of 4 is only a minimum:
    // after 9999 comes 10000. The reference stays valid because nothing else is inserted into the
    // hash here.
    int& counter = m_numberCounters[prefix];
    QString number;
    do
        number = prefix + QStringLiteral("%1").arg(++counter, 4, 10, QLatin1Char('0'));
    while (m_petNumbers.contains(number));
    m_petNumbers.insert(number);
    return number;
}

// Answers a position in m_people, not a GUID. In a small database a role may have nobody, and then
// anyone will do. Callers check first that there are people at all, because with none the answer
// would be 0 and point at nothing.
int Generator::personOf(Role role) {
    const std::vector<int>& pool = m_byRole[std::size_t(role)];
    if (!pool.empty())
        return pool[std::size_t(below(int(pool.size())))];
    return below(int(m_people.size()));
}

// ---------------------------------------------------------------- people

void Generator::writePeople() {
    // One person for every two animals, rounded up: 5 animals give 3 people, 1 gives 1. A count of
    // zero or less gives none.
    const int count = m_options.animals <= 0 ? 0 : (m_options.animals + 1) / 2;
    m_people.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // At least one vet, so that treatments have one to name.
        const Role role = i == 0 ? Vet : Role(weighted(kRoleWeights, int(kRoleWeights.size())));
        // GUIDs and roles are set for everyone before the first row is written, because a contact
        // may point at a person further down the list. The names follow in the second loop.
        m_people.push_back({guid(), QString(), role});
        m_byRole[std::size_t(role)].push_back(i);
    }

    const QDate today = m_options.today;
    for (int i = 0; i < count; ++i) {
        Person& person = m_people[std::size_t(i)];
        const bool female = chance(0.55);
        QString first, last, street, salutation;
        // Points into one of the static tables, so zip, city and dialling code come from the same
        // place.
        const Place* place = nullptr;
        if (m_german) {
            first = QString::fromUtf8(female ? pick(kGermanFemale) : pick(kGermanMale));
            last = QString::fromUtf8(pick(kGermanLast));
            street = QStringLiteral("%1 %2")
                         .arg(QString::fromUtf8(pick(kGermanStreets)))
                         .arg(between(1, 120));
            salutation = female ? QStringLiteral("Frau") : QStringLiteral("Herr");
            place = &pick(kGermanPlaces);
        } else {
            first = QString::fromUtf8(female ? pick(kEnglishFemale) : pick(kEnglishMale));
            last = QString::fromUtf8(pick(kEnglishLast));
            street = QStringLiteral("%1 %2")
                         .arg(between(1, 120))
                         .arg(QString::fromUtf8(pick(kEnglishStreets)));
            salutation = female ? QStringLiteral("Mrs.") : QStringLiteral("Mr.");
            place = &pick(kEnglishPlaces);
        }
        // Kept for reminders and for the animals' check_person column, which store a name and not
        // a GUID.
        person.name = first + QLatin1Char(' ') + last;
        const bool vet = person.role == Vet;
        const QString title = vet ? QStringLiteral("Dr.") : QString();
        // Adults only, from 18 to 85 years counted as 365 days each; leap days make them a few
        // days younger than the calendar says.
        const QDate born = today.addDays(-between(18 * 365, 85 * 365));
        const QString status = listEntry(m_personStates, kRoleStatus[std::size_t(person.role)]);
        // Some people also sponsor besides their main role. They get the status only:
        // personOf(Sponsor) looks at the main role and does not find them through it.
        const QString status2 =
            !vet && chance(0.12) ? listEntry(m_personStates, kRoleStatus[Sponsor]) : QString();

        // Values are bound by position and must follow the column list of m_person in run(). The
        // birth name is left NULL.
        insert(*m_person, m_nPeople,
               {person.guid, QVariant(), QString::fromUtf8(place->city),
                m_german ? QStringLiteral("DE") : QStringLiteral("GB"),
                chance(0.6) ? day(born) : QString(), first, chance(0.4) ? pickTr(kJobs) : QString(),
                last, chance(0.5) ? pickTr(kMaritalStatus) : QString(),
                chance(0.15) ? pickTr(kPeopleNotes) : QString(), salutation, status, status2,
                street, title, QString::fromUtf8(place->zip)});

        // Phone, mobile, e-mail: the first, second and fourth entries of the list.
        const QString area = QString::fromUtf8(place->area);
        // The chance stands first so that a vet uses up a draw like anyone else, although a vet
        // has a phone in any case.
        if (chance(0.7) || vet)
            insert(*m_com, m_nCom,
                   {guid(), person.guid, listEntry(m_communication, 0),
                    m_german ? area + QLatin1Char(' ') + digits(7)
                             : area + QStringLiteral(" 496 0") + digits(3)});
        if (chance(0.6))
            insert(*m_com, m_nCom,
                   {guid(), person.guid, listEntry(m_communication, 1),
                    m_german ? QString::fromLatin1(pick(kGermanMobilePrefixes)) + QLatin1Char(' ') +
                                   digits(7)
                             : QStringLiteral("07700 900") + digits(3)});
        // Lowercasing comes before the replacements, so the four small letters also cover capital
        // umlauts: "Jürgen" and "Weiß" become "juergen.weiss". Two people of the same name may
        // share an address.
        if (chance(0.65)) {
            QString address = (first + QLatin1Char('.') + last).toLower();
            address.replace(QStringLiteral("ä"), QStringLiteral("ae"))
                .replace(QStringLiteral("ö"), QStringLiteral("oe"))
                .replace(QStringLiteral("ü"), QStringLiteral("ue"))
                .replace(QStringLiteral("ß"), QStringLiteral("ss"));
            address += QLatin1Char('@') + QString::fromLatin1(pick(kMailDomains));
            insert(*m_com, m_nCom, {guid(), person.guid, listEntry(m_communication, 3), address});
        }
        // The third entry of the communication list, for each vet and a few others.
        if (vet || chance(0.03))
            insert(*m_com, m_nCom,
                   {guid(), person.guid, listEntry(m_communication, 2),
                    area + QLatin1Char(' ') + digits(7)});

        if (count > 1 && chance(0.15)) {
            // Draws one of the other people and steps over the person itself. With count 3 and i =
            // 1 the draw is 0 or 1; 0 stays and 1 becomes 2, so nobody is their own contact.
            int other = below(count - 1);
            if (other >= i)
                ++other;
            // The contact's GUID column takes the GUID of the other person, not a fresh one;
            // people_GUID names the person whose record shows the contact.
            insert(*m_contact, m_nContact,
                   {m_people[std::size_t(other)].guid, person.guid,
                    m_contactKinds.isEmpty() ? pickTr(kContactKinds) : pickText(m_contactKinds)});
        }
        if (chance(0.03))
            writeReminder(QStringLiteral("people"), person.guid, person.name);
    }
}

// ---------------------------------------------------------------- animals

// A picture as the record page stores it: 80 x 53 pixels, PNG. Noise keeps
// PNG from shrinking it, so it weighs 10 to 17 KB like a photograph of that
// size: some rows smooth, the colours of the others at random, the alpha of
// a share of their pixels at random too.
QByteArray Generator::picture() {
    // All noise comes from the picture stream, so the thousands of draws a picture takes leave the
    // animals' own data unchanged.
    QRandomGenerator& random = m_pictureRandom;
    // Drawn once per picture, up to 20 % smooth rows, and below up to 90 % of pixels with random
    // alpha, so the file sizes spread instead of being nearly equal.
    const double smoothRows = random.generateDouble() * 0.2;
    const double noisyAlpha = random.generateDouble() * 0.9;
    const QRgb base = random.generate();
    // A new QImage holds undefined pixels; the loops set each of the 80 x 53 = 4,240. Raw, that is
    // 16,960 bytes with alpha and 12,720 for the three colours alone, which noise hardly lets PNG
    // go below.
    QImage image(80, 53, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // In this format a pixel is one QRgb, so the row can be written as an array of them, much
        // faster than setPixel().
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool smooth = random.generateDouble() < smoothRows;
        for (int x = 0; x < image.width(); ++x) {
            if (smooth) {
                // Blue rises by one per pixel and wraps: from 250, x = 5 gives 255 and x = 6 gives
                // 0. Such an even slope is what PNG's filters compress well.
                line[x] = qRgba(qRed(base), qGreen(base), (qBlue(base) + x) & 0xff, 255);
                continue;
            }
            const quint32 bits = random.generate();
            // Alpha uses the top byte of the same draw, the only one the three colours below leave
            // over; the other pixels are opaque.
            const int alpha = random.generateDouble() < noisyAlpha ? int(bits >> 24) : 255;
            line[x] =
                qRgba(int(bits & 0xff), int((bits >> 8) & 0xff), int((bits >> 16) & 0xff), alpha);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ++m_nPictures;
    m_pictureBytes += png.size();
    // 0 stands for "no picture yet", so the first one sets the smallest size whatever it is.
    if (m_smallestPicture == 0 || png.size() < m_smallestPicture)
        m_smallestPicture = png.size();
    m_largestPicture = std::max<qint64>(m_largestPicture, png.size());
    return png;
}

// Draws one animal and writes its row first, then its links, medical records, diary and perhaps a
// reminder. State and intake kind are settled at the start, because they decide which dates, texts
// and links the animal may have.
void Generator::writeAnimal() {
    const QDate today = m_options.today;
    const QString petGuid = guid();
    const int kindIndex = weighted(kKindWeights, int(m_genres.size()));
    // An index beyond the known kinds is an entry the shelter added. It keeps its own name in
    // `genre` but is treated as Exotic for age, weight and size.
    const Kind kind = kindIndex < int(kKindWeights.size()) ? Kind(kindIndex) : Exotic;
    const QString genre = listEntry(m_genres, kindIndex);
    const bool dogOrCat = kind == Dog || kind == Cat;

    const int stateIndex = weighted(kStateWeights, int(m_states.size()));
    const QString state = listEntry(m_states, stateIndex);
    // Rehomed and dead animals have a last day; the rest, including those in states the shelter
    // added, count as still present.
    const bool leaves = stateIndex == Rehomed || stateIndex == Dead;

    int intakeIndex = weighted(kIntakeWeights, int(m_intakeKinds.size()));
    // Kennel animals are boarders, so their drawn intake kind is replaced, provided the list is
    // long enough to have that entry. The draw above is still made, which keeps the stream in
    // step.
    if (stateIndex == Kennels && m_intakeKinds.size() > Pension)
        intakeIndex = Pension;
    const QString intakeKind = listEntry(m_intakeKinds, intakeIndex);

    // Animals that are still here came in the last two years; the others during
    // the last eight.
    const QDate intake = today.addDays(-between(0, leaves ? 8 * 365 : 2 * 365));
    // An animal stays at least a week, dogs up to 400 days and others up to 200, but the day is
    // held at today: one that came 3 days ago leaves today. For animals that stay the date is
    // invalid, which the next line tests.
    const QDate leaving =
        leaves ? std::min(today, intake.addDays(between(7, kind == Dog ? 400 : 200))) : QDate();
    // End of the period in which the diary and most medical dates may fall, so that the records do
    // not run on after the animal has gone.
    const QDate lastDay = leaving.isValid() ? leaving : today;
    const QString rehomeKind =
        stateIndex == Rehomed ? listEntry(m_rehomeKinds, chance(0.9) ? 0 : 1) : QString();

    const Body& body = kBodies[kind];
    const int ageDays = between(body.minAgeDays, body.maxAgeDays);
    double weight = real(body.minWeight, body.maxWeight);
    const int size = between(body.minSize, body.maxSize);
    // Grams below 1 kg, steps of 100 g above: 0.03456 becomes 0.035 and 12.34 becomes 12.3. One
    // decimal for all would turn a small bird's weight into 0.
    weight = weight < 1 ? qRound(weight * 1000) / 1000.0 : qRound(weight * 10) / 10.0;
    // The age is drawn for the day of intake, so counting back from there keeps the birth before
    // the arrival.
    const QDate born = intake.addDays(-ageDays);

    QString breed;
    bool cross = false;
    if (const QStringList breeds = m_breeds.value(genre); !breeds.isEmpty()) {
        // Half of the draws go to the common breeds, where the kind has any, and half to the whole
        // list, so a few breeds dominate while rare ones still occur.
        const QStringList common = m_commonBreeds.value(genre);
        breed = !common.isEmpty() && chance(0.5) ? pickText(common) : pickText(breeds);
        cross = kind == Dog && chance(0.35);
    }

    const QString name = QString::fromUtf8(pick(kPetNames));
    // Only dogs taken over can come from abroad. This one choice switches on the transport columns
    // and the place of birth together, and makes tests more likely.
    const bool imported = kind == Dog && intakeIndex == Takeover && chance(0.7);
    const bool chipped = dogOrCat && chance(0.85);
    // Registration needs a chip, so about half of the dogs and cats (0.85 x 0.6) are registered.
    const bool registered = chipped && chance(0.6);
    // Six fixed digits and nine drawn ones make 15.
    const QString transponder =
        chipped ? (m_german ? QStringLiteral("276098") : QStringLiteral("826098")) + digits(9)
                : QString();

    QString agent, transportPerson;
    if (!m_people.empty()) {
        // Draws a helper for the agent and for the escort separately, so they may be the same
        // person or two.
        if (chance(0.1))
            agent = m_people[std::size_t(personOf(Helper))].guid;
        if (imported && chance(0.5))
            transportPerson = m_people[std::size_t(personOf(Helper))].guid;
    }
    // The check follows 14 to 60 days after rehoming but is not put in the future; an animal
    // rehomed today has it today.
    const QDate checkDay = stateIndex == Rehomed && chance(0.5)
                               ? std::min(today, leaving.addDays(between(14, 60)))
                               : QDate();

    // The columns in the order of the statement in run().
    insert(
        *m_pet, m_nPet,
        {petGuid,
         petNumber(intake.year(), genre),
         agent,
         chance(0.4) ? pickTr(kBehaviour) : QString(),
         breed,
         checkDay.isValid() ? day(checkDay) : QString(),
         checkDay.isValid() && !m_people.empty() ? m_people[std::size_t(personOf(Helper))].name
                                                 : QString(),
         pickTr(kColours),
         cross ? QStringLiteral("True") : QStringLiteral("False"),
         chance(0.8) ? day(born) : QString(),
         stateIndex == Dead ? day(leaving) : QString(),
         registered ? day(intake.addDays(between(0, 14))) : QString(),
         stateIndex == Dead ? pickTr(kDeathReasons) : QString(),
         pickTr(kDescriptions),
         dogOrCat ? pickTr(kFur) : QString(),
         genre,
         pickText(m_housing),
         day(intake),
         intakeKind,
         intakeIndex == HandedIn ? pickTr(kIntakeReasons) : QString(),
         name,
         dogOrCat && chance(0.5) ? pickTr(kNeutered) : tr(kNeutered[2]),
         imported ? tr(pick(kCountriesOfOrigin)) : QString(),
         registered ? listEntry(m_registries, 0) : QString(),
         stateIndex == Rehomed ? day(leaving) : QString(),
         rehomeKind,
         stateIndex == Rehomed && chance(0.5) ? pickTr(kRehomeNotes) : QString(),
         stateIndex == InShelter || stateIndex == Foster ? pickTr(kRehoming) : QString(),
         tr(kSex[chance(0.03) ? 2 : below(2)]),
         QString::number(size),
         state,
         dogOrCat && chance(0.5) ? pickTr(kTolerance) : QString(),
         transponder,
         imported ? day(intake) : QString(),
         imported ? listEntry(m_transport, below(3)) : QString(),
         imported ? QStringLiteral("TR-%1").arg(digits(6)) : QString(),
         transportPerson,
         imported ? pickTr(kTransportPlaces) : QString(),
         weight,
         m_pictureRandom.generateDouble() < m_options.pictures ? QVariant(picture()) : QVariant()});

    // The former owner, the adopter and the further people of the animal.
    if (!m_people.empty()) {
        // The person who gave the animal: donor 1, receiver 0, dated on the intake day. The link's
        // own GUID stays NULL, as for the adopter's link below; the further links get one.
        if (intakeIndex == HandedIn || intakeIndex == Takeover)
            insert(*m_link, m_nLink,
                   {QVariant(), m_people[std::size_t(personOf(FormerOwner))].guid, petGuid,
                    day(intake), 1, 0, intakeKind});
        // The adopter is the mirror image, donor 0 and receiver 1, dated on the day of leaving.
        if (stateIndex == Rehomed)
            insert(*m_link, m_nLink,
                   {QVariant(), m_people[std::size_t(personOf(Adopter))].guid, petGuid,
                    day(leaving), 0, 1, rehomeKind});
        // Begins with a space because it is appended to the day, giving for example "2024-03-05
        // 09:07:00". It is drawn even if no link below uses it, and when both do they share it.
        const QString linkTime = QStringLiteral(" %1:%2:00")
                                     .arg(between(8, 18), 2, 10, QLatin1Char('0'))
                                     .arg(between(0, 59), 2, 10, QLatin1Char('0'));
        if (intakeIndex == Found)
            insert(*m_link, m_nLink,
                   {guid(), m_people[std::size_t(personOf(Finder))].guid, petGuid,
                    day(intake) + linkTime, 0, 0, tr(kFinderLink)});
        // A further person on a random day of the stay, neither donor nor receiver.
        if (chance(0.15))
            insert(*m_link, m_nLink,
                   {guid(), m_people[std::size_t(personOf(chance(0.5) ? Sponsor : Other))].guid,
                    petGuid, day(dayBetween(intake, lastDay)) + linkTime, 0, 0,
                    pickTr(kLinkStates)});
    }

    writeMedical(petGuid, kind, intake, lastDay, imported);

    const int diaryEntries = between(0, 5);
    for (int i = 0; i < diaryEntries; ++i)
        insert(*m_diary, m_nDiary,
               {guid(), petGuid, QString::fromUtf8(pick(kStaff)), day(dayBetween(intake, lastDay)),
                pickTr(kDiaryEntries)});

    // Only animals still present get reminders; the reference is kind and name, such as "Hund
    // Bella".
    if (!leaves && chance(0.12))
        writeReminder(QStringLiteral("pet"), petGuid, genre + QLatin1Char(' ') + name);
}

// Writes treatments with their medication, then medication on its own, vaccinations and tests.
// `from` and `to` are the first and last day of the stay.
void Generator::writeMedical(const QString& petGuid, Kind kind, const QDate& from, const QDate& to,
                             bool imported) {
    const bool dogOrCat = kind == Dog || kind == Cat;
    // The position drawn is itself the number of treatments: 0 to 4 for dogs and cats, 1.75 on
    // average (0.30 + 0.60 + 0.45 + 0.40), and 0 to 2 for the others. The second argument must
    // match the number of weights.
    const int treatments = dogOrCat ? weighted(std::array{15, 30, 30, 15, 10}, 5)
                                    : weighted(std::array{50, 35, 15}, 3);
    for (int i = 0; i < treatments; ++i) {
        // The first visit is the intake examination.
        const Treatment& t = i == 0 ? kTreatments[0] : pick(kTreatments);
        const QDate date = i == 0 ? from.addDays(between(0, 3)) : dayBetween(from, to);
        const QString treatmentGuid = guid();
        // The check for people comes first, since personOf() needs at least one. Otherwise 15 % of
        // the treatments name no vet.
        const QString vet = m_people.empty() || chance(0.15)
                                ? QString()
                                : m_people[std::size_t(personOf(Vet))].guid;
        // Rounded to cents. The intake examination costs at most 60, later visits up to 280.
        const double costs = qRound(real(15, i == 0 ? 60 : 280) * 100) / 100.0;
        insert(*m_treatment, m_nTreatment,
               {treatmentGuid, vet, petGuid, costs, day(date), tr(t.diagnosis), tr(t.medication),
                chance(0.1) ? pickTr(kPeopleNotes) : QString(),
                chance(0.3) ? day(date.addDays(14)) : QString(), pickTr(kTreatmentResults),
                tr(t.treatment)});
        // Looks at the first character: an empty medication means there is nothing to prescribe.
        // Of the others, 60 % also get a medication row, tied to the treatment by its GUID.
        if (*t.medication.en && chance(0.6)) {
            const bool longTerm = chance(0.2);
            insert(
                *m_medication, m_nMedication,
                {guid(), petGuid, treatmentGuid, qRound(real(5, 80) * 100) / 100.0,
                 longTerm ? QString::fromLatin1(kLongTermEnd) : day(date.addDays(between(5, 21))),
                 day(date), pickTr(kDosages), tr(t.medication), QString()});
        }
    }
    // Medication that no treatment started, such as a monthly worming tablet.
    if (chance(0.15)) {
        const QDate start = dayBetween(from, to);
        const bool longTerm = chance(0.5);
        // The treatment GUID is NULL here, which sets this row apart from those a visit started.
        // Half of them cost nothing.
        insert(*m_medication, m_nMedication,
               {guid(), petGuid, QVariant(), chance(0.5) ? 0.0 : qRound(real(3, 40) * 100) / 100.0,
                longTerm ? QString::fromLatin1(kLongTermEnd) : day(start.addDays(between(7, 90))),
                day(start), pickTr(kDosages), pickTr(kMedications), QString()});
    }

    // Views of the static tables, nothing is copied. For other kinds the span stays empty and the
    // loop below does nothing.
    std::span<const Text> vaccines;
    if (kind == Dog)
        vaccines = kVaccinationsDog;
    else if (kind == Cat)
        vaccines = kVaccinationsCat;
    else if (kind == Rodent)
        vaccines = kVaccinationsRodent;
    // One day for all vaccines of the animal, as if given in a single visit.
    const QDate vaccinated = from.addDays(between(0, 10));
    for (const Text& vaccine : vaccines) {
        if (!chance(0.65))
            continue;
        // Compares the English spelling whatever language is written, so "Tollwut" is recognised
        // through its pair.
        const bool rabies = qstrcmp(vaccine.en, "Rabies") == 0;
        // Rabies lasts three years and its note says so; the others last one year and note a batch
        // number. Given on 2024-05-10, the reminders fall on 2027-05-10 and 2025-05-10.
        insert(*m_vaccination, m_nVaccination,
               {guid(), petGuid, day(vaccinated),
                rabies
                    ? tr({"Gültigkeit: 3 Jahre", "Validity: 3 years"})
                    : (m_german ? QStringLiteral("Ch.-B. ") : QStringLiteral("Batch ")) + digits(6),
                day(vaccinated.addYears(rabies ? 3 : 1)), tr(vaccine)});
    }

    std::span<const Text> tests;
    if (kind == Dog)
        tests = kTestsDog;
    else if (kind == Cat)
        tests = kTestsCat;
    // Dividing by the number of tests and doubling makes the average number of tests twice this
    // value: an imported dog has 0.9 / 4 x 2 = 0.45 for each of four, 1.8 in all, another dog
    // 0.075 each, 0.3 in all.
    const double testChance = imported ? 0.9 : 0.15;
    for (const Text& test : tests) {
        if (!chance(testChance / double(tests.size()) * 2))
            continue;
        // Tests fall in the first 30 days of the stay, or before its end if that comes sooner.
        insert(*m_test, m_nTest,
               {guid(), petGuid, day(dayBetween(from, std::min(to, from.addDays(30)))), tr(test),
                pickTr(kTestResults)});
    }
}

// `table` and `tableGuid` say which record the reminder belongs to, and `ref` is the text shown
// for it. Any table but "pet" gets the wording for people.
void Generator::writeReminder(const QString& table, const QString& tableGuid, const QString& ref) {
    // From 30 days ago to 60 days ahead, so that some are overdue, on the full or half hour
    // between 8:00 and 17:30.
    const QDateTime due(m_options.today.addDays(between(-30, 60)),
                        QTime(between(8, 17), chance(0.5) ? 0 : 30));
    insert(*m_reminder, m_nReminder,
           {guid(), due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            table == QLatin1String("pet") ? pickTr(kPetReminders) : pickTr(kPeopleReminders),
            QString(), pickTr(kPriorities), ref, table, tableGuid,
            chance(0.7) ? m_userGuid : QString()});
}

// Prepares the statements, writes the rows and reports the counts. It neither begins nor commits a
// transaction; that is left to fill().
void Generator::run(Result& result) {
    readLists();

    // Preparing once saves compiling the SQL for each animal. The values are bound by position, so
    // a column added here needs its value at the same place in writeAnimal().
    m_pet = std::make_unique<Statement>(
        m_db, QStringLiteral(
                  "INSERT INTO pet (GUID, petID, agentGUID, behavior, breed, check_day, "
                  "check_person, colour, cross, day_of_birth, day_of_death, day_of_registration, "
                  "death_reason, description, fur, genre, housing, intake_day, intake_kind, "
                  "intake_reason, name, neutered, place_of_birth, register, rehome_day, "
                  "rehome_kind, rehome_note, rehoming, sex, size, state, tolerance, transponder, "
                  "transport_day, transport_kind, transport_number, transport_peopleGUID, "
                  "transport_place, weight, picture) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?)"));
    m_person = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO people (GUID, birth_name, city, country, day_of_birth, "
                             "firstname, job, lastname, martial_status, note, salutation, status, "
                             "status2, street, title, zip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?)"));
    m_com = std::make_unique<Statement>(
        m_db,
        QStringLiteral("INSERT INTO com (GUID, people_GUID, kind, number) VALUES (?, ?, ?, ?)"));
    m_contact = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO contact (GUID, people_GUID, kind) VALUES (?, ?, ?)"));
    // donor and receiver are 1 and 0 for the person who brought the animal, 0 and 1 for the
    // adopter, and both 0 for the rest.
    m_link = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO people_x_pet (GUID, people_GUID, pet_GUID, date, donor, "
                             "receiver, state) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    m_treatment = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO treatment (GUID, people_GUID, pet_GUID, costs, date, "
                             "diagnosis, medication, note, reminder, result, treatment) VALUES "
                             "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    m_medication = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO medication (GUID, pet_GUID, treatment_GUID, costs, "
                             "date_end, date_start, dosage, medication, note) VALUES (?, ?, ?, ?, "
                             "?, ?, ?, ?, ?)"));
    m_vaccination = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO vaccination (GUID, pet_GUID, date, note, reminder, "
                             "vaccination) VALUES (?, ?, ?, ?, ?, ?)"));
    m_test = std::make_unique<Statement>(
        m_db, QStringLiteral(
                  "INSERT INTO test (GUID, pet_GUID, date, kind, result) VALUES (?, ?, ?, ?, ?)"));
    m_diary = std::make_unique<Statement>(
        m_db,
        QStringLiteral(
            "INSERT INTO diary (GUID, pet_GUID, author, date, entry) VALUES (?, ?, ?, ?, ?)"));
    m_reminder = std::make_unique<Statement>(
        m_db, QStringLiteral("INSERT INTO reminder (GUID, datetime, description, interval, "
                             "priority, ref, tabname, tab_GUID, user_GUID) VALUES (?, ?, ?, ?, ?, "
                             "?, ?, ?, ?)"));

    // People come first because animals name vets, helpers, donors and adopters out of m_people.
    writePeople();
    for (int i = 0; i < m_options.animals; ++i)
        writeAnimal();

    // Counts the rows written in this run, not those the tables held before. The order is the one
    // in which the benchmarks print them.
    result.tables = {
        {QStringLiteral("pet"), m_nPet},
        {QStringLiteral("people"), m_nPeople},
        {QStringLiteral("com"), m_nCom},
        {QStringLiteral("contact"), m_nContact},
        {QStringLiteral("people_x_pet"), m_nLink},
        {QStringLiteral("treatment"), m_nTreatment},
        {QStringLiteral("medication"), m_nMedication},
        {QStringLiteral("vaccination"), m_nVaccination},
        {QStringLiteral("test"), m_nTest},
        {QStringLiteral("diary"), m_nDiary},
        {QStringLiteral("reminder"), m_nReminder},
    };
    // Sums up the generator's tables only; writeAttachments() adds its own rows afterwards.
    result.rows = 0;
    for (const TableCount& table : std::as_const(result.tables))
        result.rows += table.rows;
    result.pictures = m_nPictures;
    result.pictureBytes = m_pictureBytes;
    result.smallestPicture = m_smallestPicture;
    result.largestPicture = m_largestPicture;
}

// Files of 50 KB to 1,000 KB on the first tests and vaccinations, round
// robin, as the record dialogs store them.
void writeAttachments(Database& db, const Options& options, Result& result) {
    // Without files or without records to put them on, the result keeps its zeros and gets no
    // "files" entry.
    if (options.attachments <= 0 || options.attachmentRecords <= 0)
        return;
    // The record a file belongs to: its GUID, and the name of its table, which is stored as the
    // file's section.
    struct Owner {
        QString guid;
        QString section;
    };
    QList<Owner> owners;
    // Half on tests, the rest on vaccinations.
    int wanted = (options.attachmentRecords + 1) / 2;
    // Tests are asked first. For 5 records that means 3 tests, then 2 vaccinations; if there is
    // only 1 test, up to 4 vaccinations make up for it.
    for (const char* table : {"test", "vaccination"}) {
        // SQL cannot bind a table name, so it is written into the text; it comes from the two
        // constants above. Only the limit is bound.
        const RowSet rows = db.select(
            QStringLiteral("SELECT GUID FROM %1 ORDER BY ID LIMIT ?").arg(QLatin1String(table)),
            {wanted});
        for (int row = 0; row < rows.rowCount(); ++row)
            owners.append({rows.text(row, QStringLiteral("GUID")), QLatin1String(table)});
        wanted = options.attachmentRecords - int(owners.size());
    }
    if (owners.isEmpty())
        return;
    // Separate from the generator's streams, so the number of attachments does not alter the other
    // rows.
    QRandomGenerator random(options.seed ^ 0x5eedf11eu);
    Statement insert(db, QStringLiteral("INSERT INTO files (GUID, file_GUID, file, file_date, "
                                        "file_size, name, section) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QString stored =
        QDateTime(options.today, QTime(12, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QByteArray content;
    for (int i = 0; i < options.attachments; ++i) {
        // Takes the owners in turn: with 10 files on 4 owners, the first two get three each and
        // the others two.
        const Owner& owner = owners[i % owners.size()];
        // The upper bound is exclusive, hence the + 1: sizes run from 51,200 to 1,024,000 bytes.
        const int size = int(random.bounded(50 * 1024, 1000 * 1024 + 1));
        content.resize(size);
        // fillRange() counts 32-bit words, so the size in bytes is divided by four.
        random.fillRange(reinterpret_cast<quint32*>(content.data()), size / 4);
        // The statement has run in the turn before and must be reset before SQLite accepts new
        // values.
        insert.reset();
        // The size column is in units of 1,024 bytes, so 51,200 bytes are stored as 50.0.
        insert.bind({Guid::make(), owner.guid, content, stored, double(size) / 1024.0,
                     QStringLiteral("scan-%1.pdf").arg(i + 1), owner.section});
        insert.step();
        ++result.attachments;
        result.attachmentBytes += size;
    }
    // With fewer files than owners some owners stay without one: 3 files on 10 records count as 3.
    result.attachmentRecords = qMin<qint64>(owners.size(), options.attachments);
    result.tables.append({QStringLiteral("files"), result.attachments});
    result.rows += result.attachments;
}

} // namespace

// ---------------------------------------------------------------- public

QString databaseLanguage(Database& db) {
    // The breed table gives the language away, because German seeds list the dogs under "Hund". A
    // database without breeds is taken for English.
    const RowSet rows = db.select(QStringLiteral("SELECT COUNT(*) AS n FROM breed WHERE genre = ?"),
                                  {QStringLiteral("Hund")});
    return rows.integer(QStringLiteral("n")) > 0 ? QStringLiteral("de") : QStringLiteral("en");
}

// Needs an open database that already has its tables and value lists, such as createDatabase()
// leaves. Existing rows stay, and the new ones are added to them.
Result fill(Database& db, const Options& options) {
    QElapsedTimer timer;
    timer.start();
    Result result;
    // An explicit language wins, even over a database seeded in the other one; kGenreTwins then
    // helps to find the breeds.
    result.language = options.language.isEmpty() ? databaseLanguage(db) : options.language;

    // One transaction for all rows: SQLite would otherwise commit each INSERT by itself, and with
    // many thousands of rows the syncing would take most of the time.
    Transaction transaction(db);
    {
        // The generator's statements must be finished before the commit.
        Generator generator(db, options, result.language);
        generator.run(result);
    }
    // Comes after the generator because it picks its owners from the test and vaccination rows;
    // the same connection sees them before the commit. Its own statement ends with the call.
    writeAttachments(db, options, result);
    transaction.commit();
    // Read after the commit, so the time includes writing the data out.
    result.elapsedNs = timer.nsecsElapsed();
    return result;
}

// Creates the file and its seed rows and leaves `db` open on it, ready for fill(). It throws when
// a step fails, after removing the half-made file.
void createDatabase(Database& db, const QString& path, const QByteArray& key,
                    const QString& language) {
    // The administrator's account comes from the installation settings, with a hash and salt and
    // no plain password.
    const Seeds::AdminAccount admin{
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminEmail)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminHash)),
        InstallSettings::value(QString::fromLatin1(InstallSettings::kAdminSalt)),
    };
    // The steps are built before the file exists, so a failure here leaves nothing to clean up.
    const QList<Seeds::Step> steps =
        Seeds::creationSteps(language == QLatin1String("de"), Guid::make(), Guid::make(), admin);

    // Stands outside the try block: if opening throws, whatever is at `path` is left alone and not
    // deleted.
    db.open(path, key, Database::OpenMode::Create);
    try {
        Transaction transaction(db);
        for (const Seeds::Step& step : steps)
            db.execute(step.sql, step.values);
        transaction.commit();
    } catch (...) {
        // Closed before the removal, since some systems refuse to delete an open file and the
        // connection would otherwise hold on to it.
        db.close();
        QFile::remove(path);
        // SQLite's rollback journal goes too; left behind, it could be taken for the journal of a
        // new database made at the same path.
        QFile::remove(path + QStringLiteral("-journal"));
        // Passes the original exception on, so the caller learns why the creation failed.
        throw;
    }
}

} // namespace Fixture
