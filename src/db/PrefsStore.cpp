/*
 * Reads and writes the shelter's single row of preferences and turns its logo into text and back.
 * One list of column names and one list of struct members, matched by position, drive the reading
 * loop and the values bound on saving, so both lists and the SQL in save() must change together.
 * read() fills the whole struct, while shelterValues() exists twice: one fetches a small selection
 * from the database, the other takes the same selection from a struct already in memory. The two
 * logo functions touch no database; they convert between a picture and the text held in the logo
 * column.
 */
#include "db/PrefsStore.h"

#include "db/Database.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QStringList>

#include <array>

namespace {

// The page's columns in the order of the UPDATE; the struct's members follow
// the same order in values() below.
const QStringList& columns() {
    // Built on the first call and then kept, so the reference handed out stays valid and the loop
    // in read() can call this at every turn without building the list again.
    static const QStringList names = {
        QStringLiteral("name"),        QStringLiteral("chairman"),    QStringLiteral("street"),
        QStringLiteral("country"),     QStringLiteral("zip"),         QStringLiteral("city"),
        QStringLiteral("register"),    QStringLiteral("tax_number"),  QStringLiteral("vat_number"),
        QStringLiteral("other"),       QStringLiteral("phone"),       QStringLiteral("fax"),
        QStringLiteral("mobile"),      QStringLiteral("email"),       QStringLiteral("homepage"),
        QStringLiteral("bank"),        QStringLiteral("iban"),        QStringLiteral("bic"),
        QStringLiteral("sepa_number"), QStringLiteral("paypal"),      QStringLiteral("numbering"),
        QStringLiteral("logo"),        QStringLiteral("petregister"),
    };
    return names;
}

// The struct's members, in the order of columns().
std::array<QString PrefsStore::Prefs::*, 23> members() {
    using P = PrefsStore::Prefs;
    // Position counts, not name: index 6 is "register" here and registerNumber there, index 22 is
    // petregister, although the struct declares petRegister right after other. The array's type
    // fixes the length at 23: one entry too many does not compile, but one too few leaves a null
    // member pointer at the end, which must not be followed.
    return {&P::name,           &P::chairman,  &P::street,    &P::country, &P::zip,        &P::city,
            &P::registerNumber, &P::taxNumber, &P::vatNumber, &P::other,   &P::phone,      &P::fax,
            &P::mobile,         &P::email,     &P::homepage,  &P::bank,    &P::iban,       &P::bic,
            &P::sepaNumber,     &P::paypal,    &P::numbering, &P::logo,    &P::petRegister};
}

// The result is bound to the placeholders from left to right, so its order is the order of the
// UPDATE in save().
SqlValues values(const PrefsStore::Prefs& prefs) {
    SqlValues values;
    for (QString PrefsStore::Prefs::*member : members())
        values.append(prefs.*member);
    return values;
}

} // namespace

PrefsStore::ShelterValues PrefsStore::Prefs::shelterValues() const {
    // Filled by position in the order ShelterValues declares. All seven are QStrings, so a swapped
    // pair would compile and put the city in the zip.
    return {name, street, zip, city, country, numbering, petRegister};
}

PrefsStore::ShelterValues PrefsStore::shelterValues() {
    // The values are fetched by column name, so the order of this SELECT is free.
    const RowSet rows = m_db.select(QStringLiteral(
        "SELECT name, numbering, petregister, street, zip, city, country FROM prefs"));
    ShelterValues values;
    values.name = rows.text(QStringLiteral("name"));
    values.street = rows.text(QStringLiteral("street"));
    values.zip = rows.text(QStringLiteral("zip"));
    values.city = rows.text(QStringLiteral("city"));
    values.country = rows.text(QStringLiteral("country"));
    values.numbering = rows.text(QStringLiteral("numbering"));
    values.petRegister = rows.text(QStringLiteral("petregister"));
    return values;
}

PrefsStore::Prefs PrefsStore::read() {
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT name, chairman, street, country, zip, city, register, tax_number, "
                       "vat_number, other, petregister, phone, fax, mobile, email, homepage, "
                       "bank, iban, bic, sepa_number, paypal, numbering, logo FROM prefs"));
    Prefs prefs;
    // Taken once before the loop, since members() returns its array by value.
    const auto all = members();
    for (int i = 0; i < columns().size(); ++i)
        prefs.*all[size_t(i)] = rows.text(columns().at(i));
    return prefs;
}

// The UPDATE has no WHERE and so needs no key; its count of changed rows tells whether a row
// exists at all. SQLite counts a row the UPDATE reaches even when its values stay the same, so
// saving unchanged data does not lead to a second row.
void PrefsStore::save(const Prefs& prefs, const QString& newGuid) {
    Transaction transaction(m_db);
    const int changed = m_db.execute(
        QStringLiteral("UPDATE prefs SET name = ?, chairman = ?, street = ?, country = ?, zip = ?, "
                       "city = ?, register = ?, tax_number = ?, vat_number = ?, other = ?, "
                       "phone = ?, fax = ?, mobile = ?, email = ?, homepage = ?, bank = ?, "
                       "iban = ?, bic = ?, sepa_number = ?, paypal = ?, numbering = ?, logo = ?, "
                       "petregister = ?"),
        values(prefs));
    if (changed == 0) {
        // The INSERT names the GUID first and then the columns in the UPDATE's order, so putting
        // the GUID in front of the same 23 values fits its 24 placeholders.
        SqlValues row = values(prefs);
        row.prepend(newGuid);
        m_db.execute(
            QStringLiteral("INSERT INTO prefs (GUID, name, chairman, street, country, zip, city, "
                           "register, tax_number, vat_number, other, phone, fax, mobile, email, "
                           "homepage, bank, iban, bic, sepa_number, paypal, numbering, logo, "
                           "petregister) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)"),
            row);
    }
    transaction.commit();
}

QString PrefsStore::logoText(const QImage& picture) {
    if (picture.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An empty text stands both for no picture and for one that could not be written as PNG.
    // Base64 makes 4 characters of every 3 bytes, so a PNG of 3,000 bytes is stored as 4,000
    // characters.
    if (!picture.save(&buffer, "PNG"))
        return {};
    // QByteArray::toBase64 writes no line breaks, whatever the length.
    return QString::fromLatin1(png.toBase64());
}

QImage PrefsStore::logoPicture(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    // With its default options fromBase64 skips characters outside the alphabet, so a text broken
    // into lines decodes as well. The bytes must outlive the buffer, which works on this array and
    // not on a copy.
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Without a format given, the reader goes by the content, so pictures other than PNG can be
    // read too if Qt has a handler for them. read() answers a null picture on failure.
    QImageReader reader(&buffer);
    return reader.read();
}
