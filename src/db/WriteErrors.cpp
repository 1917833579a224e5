/*
 * Builds the line for a failed write from a fixed opening, the given name, a colon and the reason:
 * Updating with "pet" and "disk full" gives "Error updating pet: disk full".
 */
#include "db/WriteErrors.h"

namespace WriteErrors {

QString line(Operation operation, const QString& what, const QString& reason, Gap gap) {
    QString text;
    switch (operation) {
    case Inserting:
        text = QStringLiteral("Error inserting into ");
        break;
    case Updating:
        text = QStringLiteral("Error updating ");
        break;
    case DeletingFrom:
        text = QStringLiteral("Error deleting from ");
        break;
    case Deleting:
        text = QStringLiteral("Error deleting ");
        break;
    case Adding:
        text = QStringLiteral("Error adding ");
        break;
    case Creating:
        text = QStringLiteral("Error creating ");
        break;
    }
    text += what + QLatin1Char(':');
    // The blank does not depend on the reason: with an empty one the line ends in ": ".
    if (gap == Gap::Blank)
        text += QLatin1Char(' ');
    return text + reason;
}

} // namespace WriteErrors
