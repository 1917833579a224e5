<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kIntake">
            <source>Animal intake</source>
            <translation>Tieraufnahmen</translation>
        </message>
        <message id="Strings.kIntake_Kind">
            <source>Kind of intake</source>
            <translation>Art der Aufnahme</translation>
        </message>
        <message id="Strings.kIntake_KindHelp">
            <source>Please choose the kind if intake from the list.</source>
            <translation>Bitte wählen Sie die Art der Aufnahme aus der Liste aus.</translation>
        </message>
        <message id="Strings.kRehome">
            <source>Rehomed</source>
            <translation>Vermittelte Tiere</translation>
        </message>
        <message id="Strings.kRehome_Kind">
            <source>Kind of rehome</source>
            <translation>Art der Vermittlung</translation>
        </message>
        <message id="Strings.kRehome_KindHelp">
            <source>Please choose the kind of rehoming from the list.</source>
            <translation>Bitte wählen Sie die Art der Vermittlung aus der Liste aus.</translation>
        </message>
        <message id="Strings.kDays">
            <source>days</source>
            <translation>Tage</translation>
        </message>
        <message id="Strings.kInOut_Tab0">
            <source>Pet intakes</source>
            <translation>Aufnahmen</translation>
        </message>
        <message id="Strings.kInOut_Tab1">
            <source>Pet rehomed</source>
            <translation>Vermittlungen</translation>
        </message>
        <message id="Strings.kPet_OwnerBox">
            <source>Ex-Owner</source>
            <translation>Vorbesitzer</translation>
        </message>
        <message id="Strings.kPet_OwnerFind">
            <source>Find ex-owner</source>
            <translation>Vorbesitzer suchen</translation>
        </message>
        <message id="Strings.kPet_OwnerFindHelp">
            <source>Opens the search dialog for people, in which you can select the person who used to be the owner of the animal.</source>
            <translation>Öffnet die Personensuche, in der Sie die Person auswählen können, der das Tier vorher gehörte.</translation>
        </message>
        <message id="Strings.kPet_AgentBox">
            <source>Agent</source>
            <translation>Vermittler</translation>
        </message>
        <message id="Strings.kPet_AdopterBox">
            <source>New owner</source>
            <translation>Neuer Halter</translation>
        </message>
        <message id="Strings.kPet_AdopterFind">
            <source>Find adopter</source>
            <translation>Neuen Halter suchen</translation>
        </message>
        <message id="Strings.kPet_AdopterFindHelp">
            <source>Opens the search dialog for people, where you can select the person who has adopted the animal.</source>
            <translation>Öffnet die Personensuche, in der Sie die Person auswählen können, die das Tier übernommen hat.</translation>
        </message>
        <message id="Strings.kForward">
            <source>Switches to the displayed data record</source>
            <translation>Wechselt zum angezeigten Datensatz</translation>
        </message>
        <message id="Strings.kPeople_XButtonHelp">
            <source>Removes that person from the process.</source>
            <translation>Entfernt diese Person aus dem Vorgang.</translation>
        </message>
        <message id="Strings.kPet_PeopleAdd">
            <source>Enter keyword</source>
            <translation>Stichwort eingeben</translation>
        </message>
        <message id="Strings.kPeople_PetInfo">
            <source>Please create new entries in the list directly for the animal, in the "People" tab.</source>
            <translation>Bitte legen Sie neue Einträge für diese Liste direkt beim Tier im Reiter „Personen“ an.</translation>
        </message>
        <message id="Strings.kEdit_Status">
            <source>Edit status</source>
            <translation>Status bearbeiten</translation>
        </message>
        <message id="Strings.kPeople_Latest">
            <source>Latest people</source>
            <translation>Neueste Personen</translation>
        </message>
        <message id="Strings.kNew_Pet">
            <source>Create new pet</source>
            <translation>Neues Tier anlegen</translation>
        </message>
        <message id="Strings.kNew_People">
            <source>Create new person</source>
            <translation>Neue Person anlegen</translation>
        </message>
        <message id="Strings.kBackHelp">
            <source>Go to the previous record in the list.</source>
            <translation>Zum vorherigen Datensatz der Liste.</translation>
        </message>
        <message id="Strings.kForwardHelp">
            <source>Go to the next record in the list.</source>
            <translation>Zum nächsten Datensatz der Liste.</translation>
        </message>
        <message id="Strings.kTo">
            <source>to</source>
            <translation>bis</translation>
        </message>
        <message id="Strings.kPDF">
            <source>PDF</source>
            <translation>PDF</translation>
        </message>
        <message id="Strings.kPDF_Save">
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
        <message id="Strings.kPDF_Print">
            <source>Print</source>
            <translation>Drucken</translation>
        </message>
        <message id="Strings.kPDF_Rotate">
            <source>Rotate</source>
            <translation>Drehen</translation>
        </message>
        <message id="Strings.kPDF_Zoom">
            <source>Zoom</source>
            <translation>Zoomen</translation>
        </message>
        <message id="Strings.kPDF_Close">
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message id="Strings.kPDF_List">
            <source>List of saved PDF files. Double click to open PDF file in the preview window.</source>
            <translation>Liste der gespeicherten PDF-Dateien. Doppelklicken Sie, um eine PDF-Datei in der Vorschau zu öffnen.</translation>
        </message>
        <message id="Strings.kPDF_Name">
            <source>PDF Name</source>
            <translation>PDF-Name</translation>
        </message>
        <message id="Strings.kPDF_Size">
            <source>Filesize</source>
            <translation>Dateigröße</translation>
        </message>
        <message id="Strings.kSelect">
            <source>Selection</source>
            <translation>Auswahl</translation>
        </message>
        <message id="Strings.kError_Select">
            <source>Unfortunately, an error occurred in the database query. Please inform us about the error message: </source>
            <translation>Leider ist bei der Datenbankabfrage ein Fehler aufgetreten. Bitte teilen Sie uns die Fehlermeldung mit: </translation>
        </message>
        <message id="Strings.kError_RowGone">
            <source>The entry no longer exists in the database.</source>
            <translation>Der Eintrag ist in der Datenbank nicht mehr vorhanden.</translation>
        </message>
        <message id="Strings.kReminder_Gone">
            <source>This reminder no longer exists.</source>
            <translation>Diese Erinnerung gibt es nicht mehr.</translation>
        </message>
        <message id="Strings.kReminder_RecordGone">
            <source>The animal or person of this reminder no longer exists.</source>
            <translation>Das Tier oder die Person dieser Erinnerung gibt es nicht mehr.</translation>
        </message>
        <message id="Strings.kReminder_NoRecord">
            <source>This reminder belongs to no animal and no person.</source>
            <translation>Diese Erinnerung gehört zu keinem Tier und zu keiner Person.</translation>
        </message>
        <message id="Strings.kReminder_Kept">
            <source>The reminder has been kept. You can delete it from the list of reminders.</source>
            <translation>Die Erinnerung wurde behalten. Sie können sie in der Liste der Erinnerungen löschen.</translation>
        </message>
        <message id="Strings.kPDF_WriteFileFailed">
            <source>Failed to write file.</source>
            <translation>Die Datei konnte nicht geschrieben werden.</translation>
        </message>
        <message id="Strings.kPDF_ReadFailed">
            <source>Failed to read the PDF.</source>
            <translation>Das PDF konnte nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kPDF_Unreadable">
            <source>The file could not be read.</source>
            <translation>Die Datei konnte nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kPDF_NotShown">
            <source>The file is neither a PDF document nor a picture that can be shown.</source>
            <translation>Die Datei ist weder ein PDF-Dokument noch ein Bild, das angezeigt werden kann.</translation>
        </message>
        <message id="Strings.kPDF_Locked">
            <source>The PDF document is protected by a password and cannot be shown.</source>
            <translation>Das PDF-Dokument ist durch ein Kennwort geschützt und kann nicht angezeigt werden.</translation>
        </message>
        <message id="Strings.kPDF_Damaged">
            <source>The PDF document is damaged and cannot be shown.</source>
            <translation>Das PDF-Dokument ist beschädigt und kann nicht angezeigt werden.</translation>
        </message>
        <message id="Strings.kPDF_NoPages">
            <source>The PDF document has no pages.</source>
            <translation>Das PDF-Dokument hat keine Seiten.</translation>
        </message>
    </context>
</TS>
