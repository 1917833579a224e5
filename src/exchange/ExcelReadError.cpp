// The texts that tell the user why a workbook could not be read.

#include "exchange/ExcelReader.h"

#include "text/Catalogue.h"
#include "text/strings/ImportStrings.h"

#include <QFileInfo>
#include <QLocale>

namespace ExcelReader {

namespace {

// Writes the number with the separators of the language: 1048576 becomes "1.048.576" in German and
// "1,048,576" otherwise. "de", "de-AT" and "German" in any case count as German; an empty language
// means that of the interface.
QString number(qint64 value, const QString& language) {
    const QString lang = language.isEmpty() ? Catalogue::interfaceLanguage() : language;
    const QLocale locale(lang.startsWith(QLatin1String("de"), Qt::CaseInsensitive) ||
                                 lang.compare(QLatin1String("German"), Qt::CaseInsensitive) == 0
                             ? QLocale::German
                             : QLocale::English);
    return locale.toString(value);
}

// Whole megabytes of 1024 * 1024 bytes, rounded down: 104857600 gives "100", 1572864 gives "1".
QString megabytes(qint64 bytes, const QString& language) {
    return number(bytes / (1024 * 1024), language);
}

} // namespace

QString ReadError::message(const QString& language) const {
    // Only the last component of the path is shown: "/data/in/Pets.xlsx" becomes "Pets.xlsx".
    return Strings::kImport_ErrorFile(language).arg(QFileInfo(file).fileName());
}

// Builds the reason from the kind first and then, on a line of its own, the place where it
// happened. A new Kind needs its own case here, as the switch has no default and would leave the
// reason empty.
QString ReadError::explanation(const QString& language) const {
    QString reason;
    switch (m_kind) {
    case Kind::Unreadable:
        reason = Strings::kImport_ErrorUnreadable(language).arg(m_detail);
        break;
    case Kind::NotZip:
        reason = Strings::kImport_ErrorNotZip(language);
        break;
    case Kind::OldFormat:
        reason = Strings::kImport_ErrorOldFormat(language);
        break;
    case Kind::Damaged:
        reason = Strings::kImport_ErrorDamaged(language).arg(m_detail);
        break;
    case Kind::Limit: {
        QString what;
        // The limit's own sentence is put into the general one below. PartSize and TotalSize are
        // held in bytes and shown as megabytes; the others are plain numbers.
        switch (m_limit) {
        case Limit::Entries:
            what = Strings::kImport_LimitEntries(language).arg(number(m_limitValue, language));
            break;
        case Limit::PartSize:
            what = Strings::kImport_LimitPartSize(language).arg(megabytes(m_limitValue, language));
            break;
        case Limit::TotalSize:
            what = Strings::kImport_LimitTotalSize(language).arg(megabytes(m_limitValue, language));
            break;
        case Limit::Ratio:
            what = Strings::kImport_LimitRatio(language).arg(number(m_limitValue, language));
            break;
        case Limit::Rows:
            what = Strings::kImport_LimitRows(language).arg(number(m_limitValue, language));
            break;
        case Limit::Columns:
            what = Strings::kImport_LimitColumns(language).arg(number(m_limitValue, language));
            break;
        case Limit::Cells:
            what = Strings::kImport_LimitCells(language).arg(number(m_limitValue, language));
            break;
        case Limit::Texts:
            what = Strings::kImport_LimitTexts(language).arg(number(m_limitValue, language));
            break;
        case Limit::Merges:
            what = Strings::kImport_LimitMerges(language).arg(number(m_limitValue, language));
            break;
        // Leaves `what` empty, so the general sentence appears without a particular limit.
        case Limit::None:
            break;
        }
        reason = Strings::kImport_ErrorLimit(language).arg(what);
        break;
    }
    case Kind::Malformed:
        reason = Strings::kImport_ErrorMalformed(language).arg(m_detail);
        break;
    case Kind::Dtd:
        reason = Strings::kImport_ErrorDtd(language);
        break;
    case Kind::MissingPart:
        reason = Strings::kImport_ErrorMissingPart(language);
        break;
    case Kind::NoWorksheet:
        reason = Strings::kImport_ErrorNoWorksheet(language);
        break;
    case Kind::EmptySheet:
        reason = Strings::kImport_ErrorEmptySheet(language).arg(m_detail);
        break;
    case Kind::SharedString:
        // All four values go into one call of arg, which replaces them in a single pass: a "%1"
        // inside the cell or the detail stays as text and is not filled in by a later value.
        reason = Strings::kImport_ErrorSharedString(language).arg(
            cell, m_detail, number(index, language), number(count, language));
        break;
    }
    // The line is named only when it is known. raiseXmlError records one for malformed XML, while
    // a part refused for its size has just its name.
    if (!part.isEmpty()) {
        reason += QLatin1Char('\n');
        reason += line > 0 ? Strings::kImport_ErrorPlace(language).arg(part).arg(line)
                           : Strings::kImport_ErrorPart(language).arg(part);
    }
    return reason;
}

} // namespace ExcelReader
