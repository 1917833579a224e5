<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kMenu_People">
            <source>People</source>
            <translation>Personen</translation>
        </message>
        <message id="Strings.kMenu_PeopleNew">
            <source>New person</source>
            <translation>Neue Person</translation>
        </message>
        <message id="Strings.kMenu_PeopleFind">
            <source>Find person</source>
            <translation>Person suchen</translation>
        </message>
        <message id="Strings.kMenu_Print">
            <source>Print</source>
            <translation>Drucken</translation>
        </message>
        <message id="Strings.kMenu_PDF">
            <source>PDF</source>
            <translation>PDF</translation>
        </message>
        <message id="Strings.kMenu_PeoplePrintList">
            <source>People list</source>
            <translation>Personenliste</translation>
        </message>
        <message id="Strings.kMenu_Pet">
            <source>Pets</source>
            <translation>Tiere</translation>
        </message>
        <message id="Strings.kMenu_PetNew">
            <source>New pet</source>
            <translation>Neues Tier</translation>
        </message>
        <message id="Strings.kMenu_PetFind">
            <source>Find pet</source>
            <translation>Tier suchen</translation>
        </message>
        <message id="Strings.kMenu_PetPrintList">
            <source>Pet list</source>
            <translation>Tierliste</translation>
        </message>
        <message id="Strings.kMenu_PetPrintIntake">
            <source>Intake list</source>
            <translation>Aufnahmeliste</translation>
        </message>
        <message id="Strings.kMenu_PetPrintRehome">
            <source>Rehome list</source>
            <translation>Vermittlungsliste</translation>
        </message>
        <message id="Strings.kMenu_PetPrintData">
            <source>Pet data</source>
            <translation>Stammblatt</translation>
        </message>
        <message id="Strings.kMenu_PetPrintTreatment">
            <source>Pet treatments</source>
            <translation>Behandlungen</translation>
        </message>
        <message id="Strings.kMenu_PetPrintMedic">
            <source>Pet medication</source>
            <translation>Medikation</translation>
        </message>
        <message id="Strings.kMenu_PetPrintTest">
            <source>Pet tests</source>
            <translation>Tests</translation>
        </message>
        <message id="Strings.kMenu_PetPrintDiary">
            <source>Pet diary</source>
            <translation>Tagebuch</translation>
        </message>
        <message id="Strings.kMenu_FileExport">
            <source>File export/import</source>
            <translation>Export/Import</translation>
        </message>
        <message id="Strings.kMenu_FileImport">
            <source>File import</source>
            <translation>Datei importieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportPeople">
            <source>File export people</source>
            <translation>Personen exportieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportPet">
            <source>File export pets</source>
            <translation>Tiere exportieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportTreatment">
            <source>File export treatments</source>
            <translation>Behandlungen exportieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportMedication">
            <source>File export medications</source>
            <translation>Medikationen exportieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportTest">
            <source>File export tests</source>
            <translation>Tests exportieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportVaccination">
            <source>File export vaccinations</source>
            <translation>Impfungen exportieren</translation>
        </message>
        <message id="Strings.kMenu_FileExportDiary">
            <source>File export diary</source>
            <translation>Tagebuch exportieren</translation>
        </message>
        <message id="Strings.kMenu_Minimize">
            <source>Minimize</source>
            <translation>Minimieren</translation>
        </message>
        <message id="Strings.kMenu_Zoom">
            <source>Zoom</source>
            <translation>Zoomen</translation>
        </message>
        <message id="Strings.kMenu_WindowsSize">
            <source>Standard size</source>
            <translation>Standardgröße</translation>
        </message>
        <message id="Strings.kReport_DataSheet">
            <source>Datasheet</source>
            <translation>Stammblatt</translation>
        </message>
        <message id="Strings.kPrint_MedicToday">
            <source>Medication plan today</source>
            <translation>Medikationsplan heute</translation>
        </message>
        <message id="Strings.kPrint_MedicWeek">
            <source>Medication plan week</source>
            <translation>Medikationsplan Woche</translation>
        </message>
        <message id="Strings.kToday">
            <source>Today</source>
            <translation>Heute</translation>
        </message>
        <message id="Strings.kWeek">
            <source>Week</source>
            <translation>Woche</translation>
        </message>
        <message id="Strings.kComplete">
            <source>Complete</source>
            <translation>gesamt</translation>
        </message>
    </context>
</TS>
