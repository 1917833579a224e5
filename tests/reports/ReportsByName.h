#pragma once

// The printed reports by their class names, each made as the program makes
// it and given the rows it prints from a database: the animal and people
// lists over every record, the intake and rehome lists, one animal's
// reports and the medication schedules of a day.

#include "ReportPdf.h"

#include "db/MedicalStore.h"
#include "db/PeopleFilterQuery.h"
#include "db/PetFilterQuery.h"
#include "db/ReportStore.h"
#include "reports/DiaryReport.h"
#include "reports/IntakeReport.h"
#include "reports/MedicReport.h"
#include "reports/MedicTodayReport.h"
#include "reports/MedicWeekReport.h"
#include "reports/PeopleListReport.h"
#include "reports/PetDataReport.h"
#include "reports/PetListReport.h"
#include "reports/RehomeReport.h"
#include "reports/TestReport.h"
#include "reports/TreatmentReport.h"

#include <QDate>
#include <QString>

#include <memory>

inline ListQuery allAnimals() {
    return {QStringLiteral("SELECT ") + PetFilterQuery::columns() +
                QStringLiteral(" FROM pet ORDER BY petID"),
            {}};
}

inline ListQuery allPeople() {
    return {QStringLiteral("SELECT ") + PeopleFilterQuery::columns() +
                QStringLiteral(" FROM people ORDER BY lastname, firstname"),
            {}};
}

// A report and its rows: a statement's or a row set's.
struct NamedReport {
    std::unique_ptr<Report> report;
    std::unique_ptr<Statement> statement;
    RowSet held;

    // `print(report, rows)` over its rows, once.
    template <typename Print> auto run(Print print) {
        if (statement) {
            StatementRows rows(std::move(statement));
            return print(*report, rows);
        }
        HeldRows rows(held);
        return print(*report, rows);
    }
};

// The report of class `name` over `db`: one animal's reports for the animal
// `pet` (its GUID), the schedules for `today`.
inline NamedReport reportByName(const QString& name, Database& db, const QString& pet,
                                const QDate& today) {
    NamedReport made;
    ReportStore store(db);
    MedicalStore medical(db);
    const auto perAnimal = [&](auto* animalReport) {
        animalReport->PetGUID = pet;
        made.report.reset(animalReport);
    };
    if (name == QLatin1String("PetListReport")) {
        made.report = std::make_unique<PetListReport>(programSource());
        made.statement = store.filtered(allAnimals());
    } else if (name == QLatin1String("IntakeReport")) {
        made.report = std::make_unique<IntakeReport>(programSource());
        made.statement = store.intakeList();
    } else if (name == QLatin1String("RehomeReport")) {
        made.report = std::make_unique<RehomeReport>(programSource());
        made.statement = store.rehomeList();
    } else if (name == QLatin1String("PeopleListReport")) {
        made.report = std::make_unique<PeopleListReport>(programSource());
        made.statement = store.filtered(allPeople());
    } else if (name == QLatin1String("PetDataReport")) {
        perAnimal(new PetDataReport(programSource()));
        made.statement = store.petData(pet);
    } else if (name == QLatin1String("TreatmentReport")) {
        perAnimal(new TreatmentReport(programSource()));
        made.statement = store.treatments(pet);
    } else if (name == QLatin1String("MedicReport")) {
        made.report = std::make_unique<MedicReport>(programSource());
        made.statement = store.medications(pet);
    } else if (name == QLatin1String("TestReport")) {
        perAnimal(new TestReport(programSource()));
        made.statement = store.tests(pet);
    } else if (name == QLatin1String("DiaryReport")) {
        perAnimal(new DiaryReport(programSource()));
        made.statement = store.diary(pet);
    } else if (name == QLatin1String("MedicWeekReport")) {
        made.report = std::make_unique<MedicWeekReport>(programSource());
        made.held = medical.schedule(MedicalStore::Period::Week, QString(), today);
    } else {
        made.report = std::make_unique<MedicTodayReport>(programSource());
        made.held = medical.schedule(MedicalStore::Period::Today, QString(), today);
    }
    return made;
}
