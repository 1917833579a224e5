/*
 * Forwards to objects held by pointer, which must outlive every ReportSource copy.
 */
#include "reports/ReportSource.h"

#include "app/CurrentShelter.h"
#include "db/DatabaseProvider.h"

Database& ReportSource::database() const {
    return mData->database();
}

QString ReportSource::shelterAddress() const {
    return mShelter->shelterAddress();
}
