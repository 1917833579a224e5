#pragma once

// The shelter's own data: the one row of table `prefs`. Plain values in, a
// plain struct out; DatabaseError with the engine's reason when a statement
// fails.

#include <QImage>
#include <QString>

class Database;

class PrefsStore {
public:
    // The values the program keeps at hand while it runs.
    struct ShelterValues {
        QString name;
        QString street;
        QString zip;
        QString city;
        QString country;
        QString numbering;
        QString petRegister;
    };

    // The 23 columns of the preferences page, every one a text (NULL reads
    // as empty). The row's other columns are neither read nor written.
    struct Prefs {
        QString name;
        QString chairman;
        QString street;
        QString country;
        QString zip;
        QString city;
        QString registerNumber; // column `register`
        QString taxNumber;
        QString vatNumber;
        QString other;
        QString petRegister;
        QString phone;
        QString fax;
        QString mobile;
        QString email;
        QString homepage;
        QString bank;
        QString iban;
        QString bic;
        QString sepaNumber;
        QString paypal;
        QString numbering;
        QString logo; // a PNG in Base64 on one line; empty: no logo
        bool operator==(const Prefs&) const = default;

        ShelterValues shelterValues() const;
    };

    explicit PrefsStore(Database& db) : m_db(db) {}

    // The shelter's values; all empty when the row is missing.
    ShelterValues shelterValues();

    // The page's 23 values of the first row; all empty when there is none.
    Prefs read();
    // Writes the 23 values with one UPDATE of the row (of every row, should
    // the table ever hold more than one). A table without a row gets one,
    // with `newGuid` as its GUID: a save never ends in nothing written.
    void save(const Prefs& prefs, const QString& newGuid);

    // The logo as it is stored: the picture as PNG, Base64 on one line;
    // empty for no picture.
    static QString logoText(const QImage& picture);
    // The stored logo as a picture; a null picture when the text is empty or
    // does not decode to one.
    static QImage logoPicture(const QString& text);

private:
    Database& m_db;
};
