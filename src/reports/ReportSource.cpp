#include "reports/ReportSource.h"

#include "app/AppCore.h"

namespace {

// A report made without a source reads the running program's.
AppCore& program() {
    return AppCore::instance();
}

} // namespace

Database& ReportSource::database() const {
    return mData ? mData->database() : program().DB();
}

QString ReportSource::shelterAddress() const {
    if (mShelter)
        return mShelter->shelterAddress();
    return AppCore::exists() ? program().mAddress : QString();
}
