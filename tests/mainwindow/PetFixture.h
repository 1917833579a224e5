/*
 * Builds test data in memory and stores nothing itself: a drawn picture as encoded bytes, and a
 * map from column name to value that carries such a picture. Each call returns a fresh map and no
 * state is shared between calls, so a test may overwrite a column before it hands the map on.
 * FieldWindows does so with day_of_death before it adds the animal through its fixture. The
 * language argument changes only the wording of some values; names, dates and numbers stay the
 * same in both languages.
 */
#pragma once

// Animals for the record page's tests: one with every column the page shows
// filled as a shelter would fill it (picture included), in the language of
// the database's value lists.

#include "ListData.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QVariantMap>

namespace PetFixture {

// A picture as a camera gives it (not 80 x 53), as PNG or JPEG bytes.
inline QByteArray photo(int width = 400, int height = 300, const char* format = "PNG") {
    // The constructor leaves the pixels uninitialised, so the fill has to cover the whole image
    // before the ellipse is drawn. RGB32 has no transparency, which suits JPEG, a format without
    // an alpha channel.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xC8, 0x9B, 0x6A));
    QPainter painter(&image);
    painter.setBrush(QColor(0x5A, 0x3E, 0x2B));
    // Centred for any usual size: 400 x 300 gives a 200 x 200 rectangle at 100,50, with equal
    // margins on opposite sides. These are integer divisions, so height * 2 has to come before /
    // 3; 2 / 3 on its own would be 0.
    painter.drawEllipse(QRect(width / 4, height / 6, width / 2, height * 2 / 3));
    // Finishes the drawing and releases the image, so that it is saved with no painter still
    // active on it.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes and keeps a pointer to it, so bytes has to be declared
    // first and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A device has no file name to take the type from, so the format must be given, and Qt must be
    // able to write it; with an unknown one the returned array stays empty.
    image.save(&buffer, format);
    return bytes;
}

// Every column of the record page, English or German ("de") values.
inline QVariantMap fullAnimal(const QString& language = QStringLiteral("en")) {
    // An exact, case-sensitive match: "de" gives German, while "DE" or "de_DE" gives English like
    // any other text.
    const bool de = language == QLatin1String("de");
    // Dates are ISO text and size is text too, while weight is a double and picture a byte array.
    // Columns that do not apply to this animal, such as those for death and rehoming, are present
    // with a null string, not left out.
    return {
        {QStringLiteral("name"), QStringLiteral("Bella")},
        {QStringLiteral("genre"), de ? QStringLiteral("Hund") : QStringLiteral("Dog")},
        {QStringLiteral("breed"), QStringLiteral("Beagle")},
        {QStringLiteral("fur"), de ? QStringLiteral("Kurz") : QStringLiteral("Short")},
        {QStringLiteral("colour"), de ? QStringLiteral("dreifarbig") : QStringLiteral("tricolour")},
        {QStringLiteral("sex"), de ? QStringLiteral("Weiblich") : QStringLiteral("Female")},
        {QStringLiteral("neutered"), de ? QStringLiteral("Kastriert") : QStringLiteral("Neutered")},
        {QStringLiteral("picture"), photo()},
        {QStringLiteral("size"), QStringLiteral("38")},
        {QStringLiteral("weight"), 12.5},
        {QStringLiteral("marks"),
         de ? QStringLiteral("Weißer Fleck auf der Brust, Narbe am linken Ohr")
            : QStringLiteral("White patch on the chest, a scar on the left ear")},
        {QStringLiteral("day_of_birth"), QStringLiteral("2019-04-12")},
        {QStringLiteral("place_of_birth"), QStringLiteral("Hannover")},
        {QStringLiteral("day_of_death"), QString()},
        {QStringLiteral("death_reason"), QString()},
        {QStringLiteral("state"), de ? QStringLiteral("Tierheim") : QStringLiteral("Shelter")},
        {QStringLiteral("rehoming"),
         de ? QStringLiteral("Freigegeben") : QStringLiteral("Cleared")},
        {QStringLiteral("check_day"), QStringLiteral("2025-08-01")},
        {QStringLiteral("check_person"), QStringLiteral("Anna Berger")},
        {QStringLiteral("check_result"),
         de ? QStringLiteral("Ausstehend") : QStringLiteral("Pending")},
        {QStringLiteral("check_open"), de ? QStringLiteral("Offen") : QStringLiteral("Open")},
        {QStringLiteral("transponder"), QStringLiteral("276098100012345")},
        {QStringLiteral("tattoo"), QStringLiteral("H-2231")},
        {QStringLiteral("ring"), QString()},
        {QStringLiteral("passport"), QStringLiteral("DE 03 0123456")},
        {QStringLiteral("traces"), QString()},
        {QStringLiteral("note"),
         de ? QStringLiteral("Verträgt sich gut mit Katzen. Futter: Trockenfuter, zweimal täglich.")
            : QStringLiteral("Gets on well with cats. Food: dry food, twice a dya.")},
        {QStringLiteral("url"), QStringLiteral("www.example.org/bella")},
        {QStringLiteral("cross"), QStringLiteral("True")},
        {QStringLiteral("characteristics"),
         de ? QStringLiteral("Verspielt, neugierig") : QStringLiteral("Playful, curious")},
        {QStringLiteral("tolerance"),
         de ? QStringLiteral("Kinder, Katzen") : QStringLiteral("Children, cats")},
        {QStringLiteral("behavior"),
         de ? QStringLiteral("Zieht an der Leine") : QStringLiteral("Pulls on the lead")},
        {QStringLiteral("particularity"),
         de ? QStringLiteral("Allergie gegen Huhn") : QStringLiteral("Allergic to chicken")},
        {QStringLiteral("intake_kind"),
         de ? QStringLiteral("Abgabe von Privat") : QStringLiteral("Handing in from private")},
        {QStringLiteral("intake_day"), QStringLiteral("2025-03-01")},
        {QStringLiteral("housing"), de ? QStringLiteral("Zwinger") : QStringLiteral("Kennel")},
        {QStringLiteral("intake_reason"),
         de ? QStringLiteral("Umzug ins Ausland") : QStringLiteral("The family moved abroad")},
        {QStringLiteral("transport_day"), QStringLiteral("2025-02-28")},
        {QStringLiteral("transport_kind"), de ? QStringLiteral("PKW") : QStringLiteral("Car")},
        {QStringLiteral("transport_number"), QStringLiteral("T-17")},
        {QStringLiteral("transport_place"), QStringLiteral("Hamburg")},
        {QStringLiteral("day_of_registration"), QStringLiteral("2025-03-03")},
        {QStringLiteral("register"), QStringLiteral("TASSO")},
        {QStringLiteral("tasso_refid"), QStringLiteral("A-778812")},
        {QStringLiteral("rehome_kind"), QString()},
        {QStringLiteral("rehome_day"), QString()},
        {QStringLiteral("rehome_note"), QString()},
        {QStringLiteral("description"),
         de ? QStringLiteral("Bella ist eine fröhliche Beagle-Hündin, die gern spazieren geht.")
            : QStringLiteral("Bella is a cheerful beagle who loves long walks.")},
        {QStringLiteral("agentGUID"), QString()},
        {QStringLiteral("transport_peopleGUID"),
         QStringLiteral("0123456789ABCDEF0123456789ABCDEF")},
    };
}

} // namespace PetFixture
