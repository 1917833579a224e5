#pragma once

// The data sheet of one animal: on every page the title "Datasheet", the
// animal number, the shelter's address, the animal's whole record in two
// columns, the people it came from and went to as address blocks, and the
// headings of the treatment list; then one 50.8 mm band per treatment,
// newest first (date; diagnosis over medication; treatment over result; the
// note across the band); the day of the printout and the page number at the
// foot. An animal without treatments prints one band with only its rule.
//
// The rows are ReportStore::petData's. The address blocks are looked up for
// PetGUID, the animal the command prints, each time a page begins. The
// picture box stays empty: the sheet never prints the animal's picture.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class PetDataReport final : public Report {
public:
    explicit PetDataReport(ReportSource source);

    // The animal whose former and new owner the page header shows.
    QString PetGUID;

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportPicture* PetPicture = nullptr;
    ReportLabel* Label1 = nullptr;
    ReportLabel* Label2 = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Label3 = nullptr;
    ReportLabel* Label4 = nullptr;
    ReportLabel* Label5 = nullptr;
    ReportLabel* Label6 = nullptr;
    ReportLabel* Label7 = nullptr;
    ReportLabel* GenreLabel = nullptr;
    ReportLabel* Title = nullptr;
    ReportField* GenreField = nullptr;
    ReportField* BreedField = nullptr;
    ReportLabel* BreedLabel = nullptr;
    ReportField* NameField = nullptr;
    ReportLabel* NameLabel = nullptr;
    ReportField* PetIDField = nullptr;
    ReportLabel* SexLabel = nullptr;
    ReportField* SexField = nullptr;
    ReportLabel* ColourLabel = nullptr;
    ReportField* ColourField = nullptr;
    ReportField* NeuteredField = nullptr;
    ReportLabel* NeuteredLabel = nullptr;
    ReportLabel* SizeLabel = nullptr;
    ReportField* SizeField = nullptr;
    ReportField* WeightField = nullptr;
    ReportLabel* WeightLabel = nullptr;
    ReportLabel* DOBLabel = nullptr;
    ReportField* DOBField = nullptr;
    ReportLine* LineShape2 = nullptr;
    ReportLabel* RehomeKindLabel = nullptr;
    ReportField* RehomeKindField = nullptr;
    ReportField* RehomeDayField = nullptr;
    ReportLabel* RehomeDayLabel = nullptr;
    ReportLabel* IntakeDayLabel = nullptr;
    ReportField* IntakeDayField = nullptr;
    ReportField* IntakeKindField = nullptr;
    ReportLabel* IntakeKindLabel = nullptr;
    ReportField* TracesField = nullptr;
    ReportLabel* TracesLabel = nullptr;
    ReportLabel* TransponderLabel = nullptr;
    ReportField* TransponderField = nullptr;
    ReportLabel* PassportLabel = nullptr;
    ReportField* PassportField = nullptr;
    ReportField* TattooField = nullptr;
    ReportLabel* TattooLabel = nullptr;
    ReportField* DODField = nullptr;
    ReportLabel* DODLabel = nullptr;
    ReportField* DeathReasonField = nullptr;
    ReportLabel* DeathReasonLabel = nullptr;
    ReportField* ToField = nullptr;
    ReportLabel* ToLabel = nullptr;
    ReportLabel* FromLabel = nullptr;
    ReportField* FromField = nullptr;
    ReportField* DateField = nullptr;
    ReportField* DiagnosisField = nullptr;
    ReportField* TreatmentField = nullptr;
    ReportField* ResultField = nullptr;
    ReportField* MedicationField = nullptr;
    ReportField* NoteField = nullptr;
    ReportLine* LineShape1 = nullptr;
    ReportDateLabel* DateLabel1 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The stored dates in the short form (empty stays empty; a text that is
    // no date prints as stored).
    void DOBField_BeforePrinting(ReportControl& field);
    void RehomeDayField_BeforePrinting(ReportControl& field);
    void IntakeDayField_BeforePrinting(ReportControl& field);
    void DODField_BeforePrinting(ReportControl& field);
    // The new owner's and the former owner's address block: salutation;
    // first and last name; street; postcode and town.
    void ToField_BeforePrinting(ReportControl& field);
    void FromField_BeforePrinting(ReportControl& field);
    void DateField_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
