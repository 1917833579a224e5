<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kTreatment">
            <source>Treatment</source>
            <translation>Behandlung</translation>
        </message>
        <message id="Strings.kTreatment_Help">
            <source>Please enter the treatment into the field.</source>
            <translation>Bitte tragen Sie die Behandlung in das Feld ein.</translation>
        </message>
        <message id="Strings.kTreatment_Diagnosis">
            <source>Diagnosis</source>
            <translation>Diagnose</translation>
        </message>
        <message id="Strings.kTreatment_DiagnosisHelp">
            <source>Please enter the complete diagnosis into the field.</source>
            <translation>Bitte tragen Sie die vollständige Diagnose in das Feld ein.</translation>
        </message>
        <message id="Strings.kTreatment_Result">
            <source>Result</source>
            <translation>Ergebnis</translation>
        </message>
        <message id="Strings.kTreatment_ResultHelp">
            <source>Please enter the result of the treatment into the field.</source>
            <translation>Bitte tragen Sie das Ergebnis der Behandlung in das Feld ein.</translation>
        </message>
        <message id="Strings.kTreatment_Medication">
            <source>Medication</source>
            <translation>Medikation</translation>
        </message>
        <message id="Strings.kTreatment_MedicationHelp">
            <source>Please enter the complete medication into the field.</source>
            <translation>Bitte tragen Sie die vollständige Medikation in das Feld ein.</translation>
        </message>
        <message id="Strings.kTreatment_Note">
            <source>Notes</source>
            <translation>Notizen</translation>
        </message>
        <message id="Strings.kTreatment_NoteHelp">
            <source>Please insert your notes into this field.</source>
            <translation>Bitte tragen Sie Ihre Notizen in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTreatment_Costs">
            <source>Costs</source>
            <translation>Kosten</translation>
        </message>
        <message id="Strings.kTreatment_CostsHelp">
            <source>Please insert the costs of the treatment into the field.</source>
            <translation>Bitte tragen Sie die Kosten der Behandlung in das Feld ein.</translation>
        </message>
        <message id="Strings.kTreatment_DateHelp">
            <source>Please insert the date into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Datum in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kTreatment_ReminderHelp">
            <source>Please insert the date to remind into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Datum der Erinnerung in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kTreatment_Vet">
            <source>treating vet</source>
            <translation>behandelnder Tierarzt</translation>
        </message>
        <message id="Strings.kTreatment_VetFind">
            <source>Find vet</source>
            <translation>Tierarzt suchen</translation>
        </message>
        <message id="Strings.kTreatment_VetFindHelp">
            <source>Opens the window to search for an already registered vet.</source>
            <translation>Öffnet das Fenster, in dem Sie einen bereits erfassten Tierarzt suchen können.</translation>
        </message>
        <message id="Strings.kTreatment_VetHelp">
            <source>Change to the veterinarian in the address management.</source>
            <translation>Wechselt zum Tierarzt in der Adressverwaltung.</translation>
        </message>
        <message id="Strings.kPeople_Vet">
            <source>Veterinary</source>
            <translation>Tierarzt</translation>
        </message>
        <message id="Strings.kPet_TreatmentBox">
            <source>Treatments</source>
            <translation>Behandlungen</translation>
        </message>
        <message id="Strings.kPet_TreatmentHelp">
            <source>List of treatments for the animal. Double click to view and edit a treatment.</source>
            <translation>Liste der Behandlungen des Tieres. Doppelklicken Sie, um eine Behandlung anzusehen und zu bearbeiten.</translation>
        </message>
        <message id="Strings.kDiagnosis">
            <source>Diagnosis</source>
            <translation>Diagnose</translation>
        </message>
        <message id="Strings.kCosts">
            <source>Costs</source>
            <translation>Kosten</translation>
        </message>
        <message id="Strings.kError_MedicationDateStart">
            <source>Please enter the date from which the medication is to be administered. Format: DD.MM.YYYY</source>
            <translation>Bitte geben Sie das Datum ein, ab dem das Medikament verabreicht werden soll. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kError_MedicationDateEnd">
            <source>Please enter the date until which the medication is to be administered. Format: DD.MM.YYYY</source>
            <translation>Bitte geben Sie das Datum ein, bis zu dem das Medikament verabreicht werden soll. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kError_Medication">
            <source>Please enter the prescribing medication.</source>
            <translation>Bitte geben Sie das verordnete Medikament ein.</translation>
        </message>
        <message id="Strings.kError_MedicationDosage">
            <source>Please enter the exact dosage of the medication.</source>
            <translation>Bitte geben Sie die genaue Dosierung des Medikaments ein.</translation>
        </message>
        <message id="Strings.kError_Costs">
            <source>The costs cannot be read as an amount. Please enter a number, for example 12.50.</source>
            <translation>Die Kosten lassen sich nicht als Betrag lesen. Bitte geben Sie eine Zahl ein, zum Beispiel 12,50.</translation>
        </message>
    </context>
</TS>
