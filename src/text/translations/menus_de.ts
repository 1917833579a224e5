<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kMenu_File">
            <source>File</source>
            <translation>Datei</translation>
        </message>
        <message id="Strings.kMenu_FileSave">
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
        <message id="Strings.kMenu_FileClose">
            <source>Close window</source>
            <translation>Fenster schließen</translation>
        </message>
        <message id="Strings.kMenu_FileBackup">
            <source>Backup</source>
            <translation>Datensicherung</translation>
        </message>
        <message id="Strings.kMenu_FileQuit">
            <source>Quit</source>
            <translation>Beenden</translation>
        </message>
        <message id="Strings.kMenu_Edit">
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message id="Strings.kMenu_EditUndo">
            <source>Undo</source>
            <translation>Rückgängig</translation>
        </message>
        <message id="Strings.kMenu_EditCut">
            <source>Cut</source>
            <translation>Ausschneiden</translation>
        </message>
        <message id="Strings.kMenu_EditCopy">
            <source>Copy</source>
            <translation>Kopieren</translation>
        </message>
        <message id="Strings.kMenu_EditPaste">
            <source>Paste</source>
            <translation>Einfügen</translation>
        </message>
        <message id="Strings.kMenu_EditDelete">
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message id="Strings.kMenu_EditSelectAll">
            <source>Select All</source>
            <translation>Alles auswählen</translation>
        </message>
        <message id="Strings.kMenu_Help">
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message id="Strings.kMenu_HelpAbout">
            <source>About Pawtrail</source>
            <translation>Über Pawtrail</translation>
        </message>
        <message id="Strings.kMenu_HelpWebsite">
            <source>Pawtrail Homepage</source>
            <translation>Pawtrail-Homepage</translation>
        </message>
        <message id="Strings.kMenu_HelpPrefs">
            <source>Preferences</source>
            <translation>Einstellungen</translation>
        </message>
        <message id="Strings.kMenu_HelpHelp">
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message id="Strings.kPrefs_GenreInfos">
            <source>List of genres and breeds</source>
            <translation>Liste der Tierarten und Rassen</translation>
        </message>
        <message id="Strings.kPet_Breed">
            <source>Breed</source>
            <translation>Rasse</translation>
        </message>
        <message id="Strings.kPet_Genre">
            <source>Genre</source>
            <translation>Tierart</translation>
        </message>
        <message id="Strings.kPrefs_GenreBoxHelp">
            <source>Please edit the animal species and breeds in this list.</source>
            <translation>Bitte bearbeiten Sie in dieser Liste die Tierarten und Rassen.</translation>
        </message>
        <message id="Strings.kDelete">
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message id="Strings.kSG_PrintHelp">
            <source>Prints out the list currently displayed.</source>
            <translation>Druckt die angezeigte Liste.</translation>
        </message>
        <message id="Strings.kFilter">
            <source>Filter</source>
            <translation>Filter</translation>
        </message>
        <message id="Strings.kNew">
            <source>New</source>
            <translation>Neu</translation>
        </message>
        <message id="Strings.kPrint">
            <source>Print</source>
            <translation>Drucken</translation>
        </message>
        <message id="Strings.kSG_FilterHelp">
            <source>Opens the filter window to search for records. The result is then displayed in the list.</source>
            <translation>Öffnet das Filterfenster für die Suche nach Datensätzen. Das Ergebnis wird anschließend in der Liste angezeigt.</translation>
        </message>
        <message id="Strings.kSG_NewHelp">
            <source>Opens the entry window and creates a new record.</source>
            <translation>Öffnet das Eingabefenster und legt einen neuen Datensatz an.</translation>
        </message>
        <message id="Strings.kGenre_Breed">
            <source>Genre and breed</source>
            <translation>Tierart und Rasse</translation>
        </message>
        <message id="Strings.kEdit">
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message id="Strings.kDelete_Warning">
            <source>Do you really want to delete the selected entry? The deletion can not be revoked ...</source>
            <translation>Möchten Sie den ausgewählten Eintrag wirklich löschen? Das Löschen kann nicht rückgängig gemacht werden ...</translation>
        </message>
        <message id="Strings.kSearchHelp">
            <source>Opens search, please insert searchcriteria.</source>
            <translation>Öffnet die Suche, bitte geben Sie die Suchkriterien ein.</translation>
        </message>
        <message id="Strings.kMenu_HomepageNotOpened">
            <source>No web browser was found to show the Pawtrail homepage “%1”.</source>
            <translation>Es wurde kein Webbrowser gefunden, der die Pawtrail-Homepage „%1“ anzeigt.</translation>
        </message>
    </context>
</TS>
