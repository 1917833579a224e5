<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kVaccination">
            <source>Vaccination</source>
            <translation>Impfung</translation>
        </message>
        <message id="Strings.kVaccination_VaccHelp">
            <source>Please enter the exact vaccination name in the box.</source>
            <translation>Bitte tragen Sie die genaue Bezeichnung der Impfung in das Feld ein.</translation>
        </message>
        <message id="Strings.kVaccination_DateHelp">
            <source>Please insert the vaccination date into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte tragen Sie das Impfdatum in dieses Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kVaccination_ReminderHelp">
            <source>Please insert the reminder date into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte tragen Sie das Erinnerungsdatum in dieses Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kVaccination_Note">
            <source>Note</source>
            <translation>Notiz</translation>
        </message>
        <message id="Strings.kVaccination_NoteHelp">
            <source>Please enter your vaccination notes in the box.</source>
            <translation>Bitte tragen Sie Ihre Notizen zur Impfung in das Feld ein.</translation>
        </message>
        <message id="Strings.kError_VaccinationDate">
            <source>Please enter the date of the vaccination.</source>
            <translation>Bitte geben Sie das Datum der Impfung ein.</translation>
        </message>
        <message id="Strings.kError_VaccinationReminder">
            <source>Please enter the date of the reminder.</source>
            <translation>Bitte geben Sie das Datum der Erinnerung ein.</translation>
        </message>
        <message id="Strings.kError_VaccinationVacc">
            <source>Please enter the vaccination.</source>
            <translation>Bitte geben Sie die Impfung ein.</translation>
        </message>
        <message id="Strings.kVaccination_Latest">
            <source>Upcoming vaccinations</source>
            <translation>Anstehende Impfungen</translation>
        </message>
        <message id="Strings.kTest">
            <source>Carried out test</source>
            <translation>Durchgeführter Test</translation>
        </message>
        <message id="Strings.kTest_Title">
            <source>Test</source>
            <translation>Test</translation>
        </message>
        <message id="Strings.kTest_Kind">
            <source>Kind of test</source>
            <translation>Testart</translation>
        </message>
        <message id="Strings.kTest_KindHelp">
            <source>Please enter the kind of test.</source>
            <translation>Bitte geben Sie die Art des Tests ein.</translation>
        </message>
        <message id="Strings.kTest_Result">
            <source>Testresult</source>
            <translation>Testergebnis</translation>
        </message>
        <message id="Strings.kTest_ResultHelp">
            <source>Please enter the result of the test.</source>
            <translation>Bitte geben Sie das Ergebnis des Tests ein.</translation>
        </message>
        <message id="Strings.kTest_DateHelp">
            <source>Please insert the date into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Datum in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kTest_Attachment">
            <source>Attachments</source>
            <translation>Anhänge</translation>
        </message>
        <message id="Strings.kTest_AttachmentHelp">
            <source>Shows the list of attachments of this test result.</source>
            <translation>Zeigt die Liste der Anhänge dieses Testergebnisses.</translation>
        </message>
        <message id="Strings.kPet_TestBox">
            <source>Tests</source>
            <translation>Tests</translation>
        </message>
        <message id="Strings.kFile_Attachment">
            <source>Attachments</source>
            <translation>Anhänge</translation>
        </message>
        <message id="Strings.kFile_AttachmentHelp">
            <source>Shows the list of file attachments for the process.</source>
            <translation>Zeigt die Liste der Dateianhänge zu diesem Vorgang.</translation>
        </message>
        <message id="Strings.kFile_ListHelp">
            <source>List of saved file attachments - with a double-click you can save the selected file on your computer: a selection window opens in which you can specify the storage location.</source>
            <translation>Liste der gespeicherten Dateianhänge – mit einem Doppelklick können Sie die ausgewählte Datei auf Ihrem Computer speichern: Es öffnet sich ein Auswahlfenster, in dem Sie den Speicherort festlegen.</translation>
        </message>
        <message id="Strings.kError_FileSize">
            <source>This file is too large to store directly in the database. If the file is an image, please try shrinking it.</source>
            <translation>Diese Datei ist zu groß, um sie direkt in der Datenbank zu speichern. Wenn es sich um ein Bild handelt, verkleinern Sie es bitte.</translation>
        </message>
        <message id="Strings.kDelete_PicWarning">
            <source>Do you really want to remove the picture? The deletion can not be revoked ...</source>
            <translation>Möchten Sie das Bild wirklich entfernen? Das Löschen kann nicht rückgängig gemacht werden ...</translation>
        </message>
        <message id="Strings.kDelete_DocWarning">
            <source>Do you really want to remove the document from the list? The deletion can not be revoked ...</source>
            <translation>Möchten Sie das Dokument wirklich aus der Liste entfernen? Das Löschen kann nicht rückgängig gemacht werden ...</translation>
        </message>
        <message id="Strings.kUnsaved_Warning">
            <source>Not all changes have been saved yet.</source>
            <translation>Es wurden noch nicht alle Änderungen gespeichert.</translation>
        </message>
        <message id="Strings.kUnsaved_Explanation">
            <source>If you continue, unsaved changes will be lost! Press "Save" to save the changes.</source>
            <translation>Wenn Sie fortfahren, gehen nicht gespeicherte Änderungen verloren! Klicken Sie auf „Speichern“, um die Änderungen zu speichern.</translation>
        </message>
        <message id="Strings.kNoSave">
            <source>Don’t save</source>
            <translation>Nicht speichern</translation>
        </message>
        <message id="Strings.kCancel2Help">
            <source>Cancels the process.</source>
            <translation>Bricht den Vorgang ab.</translation>
        </message>
        <message id="Strings.kClosing">
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message id="Strings.kClosingHelp">
            <source>Closes the window.</source>
            <translation>Schließt das Fenster.</translation>
        </message>
        <message id="Strings.kInput">
            <source>Input</source>
            <translation>Eingabe</translation>
        </message>
        <message id="Strings.kError_FilterNumber">
            <source>Please enter a number here, or leave the field empty.</source>
            <translation>Bitte geben Sie hier eine Zahl ein oder lassen Sie das Feld leer.</translation>
        </message>
        <message id="Strings.kFile_ErrorRead">
            <source>The file “%1” could not be stored. %2</source>
            <translation>Die Datei „%1“ konnte nicht angehängt werden. %2</translation>
        </message>
        <message id="Strings.kFile_ErrorWrite">
            <source>The file “%1” could not be saved. %2</source>
            <translation>Die Datei „%1“ konnte nicht gespeichert werden. %2</translation>
        </message>
        <message id="Strings.kFile_ErrorMissing">
            <source>It no longer exists.</source>
            <translation>Sie ist nicht mehr vorhanden.</translation>
        </message>
        <message id="Strings.kFile_ErrorList">
            <source>The attachments could not be loaded: </source>
            <translation>Die Anhänge konnten nicht geladen werden: </translation>
        </message>
        <message id="Strings.kFile_NoData">
            <source>This BLOB column has no data.</source>
            <translation>Diese BLOB-Spalte enthält keine Daten.</translation>
        </message>
        <message id="Strings.kQuit_EditsSaved">
            <source>Quit signal: the unsaved changes of “%1” were saved.</source>
            <translation>Beenden-Signal: Die nicht gespeicherten Änderungen an „%1“ wurden gespeichert.</translation>
        </message>
        <message id="Strings.kQuit_EditsLeft">
            <source>Quit signal: the unsaved changes of “%1” were not saved.</source>
            <translation>Beenden-Signal: Die nicht gespeicherten Änderungen an „%1“ wurden nicht gespeichert.</translation>
        </message>
        <message id="Strings.kQuit_EntriesLeft">
            <source>Quit signal: the entries of “%1” were not saved.</source>
            <translation>Beenden-Signal: Die Eingaben in „%1“ wurden nicht gespeichert.</translation>
        </message>
        <message id="Strings.kQuit_EditsRecord">
            <source>%1 – %2</source>
            <translation>%1 – %2</translation>
        </message>
    </context>
</TS>
