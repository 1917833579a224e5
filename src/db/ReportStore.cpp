#include "db/ReportStore.h"

QString ReportStore::intakeStatement() {
    return QStringLiteral("SELECT GUID, intake_day, intake_kind, petID, name, genre, breed, "
                          "transponder FROM pet ORDER BY intake_day DESC");
}

QString ReportStore::rehomeStatement() {
    return QStringLiteral("SELECT GUID, rehome_day, rehome_kind, petID, name, genre, breed, "
                          "transponder FROM pet WHERE rehome_day <> '' ORDER BY intake_day DESC");
}

std::unique_ptr<Statement> ReportStore::open(const QString& sql, const SqlValues& values) {
    auto statement = std::make_unique<Statement>(m_db, sql);
    statement->bind(values);
    return statement;
}

std::unique_ptr<Statement> ReportStore::intakeList() {
    return open(intakeStatement(), {});
}

std::unique_ptr<Statement> ReportStore::rehomeList() {
    return open(rehomeStatement(), {});
}

std::unique_ptr<Statement> ReportStore::filtered(const ListQuery& query) {
    return open(query.sql, query.values);
}
