/*
 * Compares the field's present SQL date with the one taken at filling and answers the stored text
 * only while they match.
 */
#include "controls/KeptDate.h"

#include "controls/DateControl.h"

KeptDate::KeptDate(const DateControl& field, const QString& stored)
    : mStored(stored), mFilled(field.SQLDate()), mKept(true) {}

std::optional<QString> KeptDate::text(const DateControl& field) const {
    if (mKept && field.SQLDate() == mFilled)
        return mStored;
    return std::nullopt;
}
