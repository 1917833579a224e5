<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="App.CurrentLanguage">
            <source />
            <translation>German</translation>
        </message>
        <message id="Strings.kSoftware_Version">
            <source>Pawtrail 3</source>
            <translation>Pawtrail 3</translation>
        </message>
        <message id="Strings.kCancel">
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message id="Strings.kError_PrefsWrite">
            <source>Could not save preferences.</source>
            <translation>Die Einstellungen konnten nicht gespeichert werden.</translation>
        </message>
        <message id="Strings.kError_DatabaseOpen">
            <source>The database could not be opened.</source>
            <translation>Die Datenbank konnte nicht geöffnet werden.</translation>
        </message>
        <message id="Strings.kError_DatabaseOpenExplanation">
            <source>The file may be damaged, or it was made with another database password. It has been left as it is, and the program will now quit.</source>
            <translation>Die Datei ist möglicherweise beschädigt oder wurde mit einem anderen Datenbank-Passwort angelegt. Sie wurde nicht verändert. Das Programm wird jetzt beendet.</translation>
        </message>
        <message id="Strings.kError_DatabaseCreate">
            <source>The database could not be created.</source>
            <translation>Die Datenbank konnte nicht angelegt werden.</translation>
        </message>
        <message id="Strings.kError_DatabaseCreateExplanation">
            <source>Nothing has been kept of the unfinished file; the next start tries again. The program will now quit.</source>
            <translation>Von der unfertigen Datei wurde nichts behalten; beim nächsten Start wird sie erneut angelegt. Das Programm wird jetzt beendet.</translation>
        </message>
        <message id="Strings.kError_DatabaseRead">
            <source>The database could not be read.</source>
            <translation>Die Datenbank konnte nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kBug_Title">
            <source>Report this Error</source>
            <translation>Diesen Fehler melden</translation>
        </message>
        <message id="Strings.kBug_Message">
            <source>$ProductName$ has encountered a serious error.  Please e-mail $CompanyName$ with details of how and where this problem occurred, so that it can be fixed in a future release.</source>
            <translation>$ProductName$ hat einen schwerwiegenden Fehler festgestellt. Bitte schreiben Sie $CompanyName$ per E-Mail, wie und wo das Problem aufgetreten ist, damit es in einer künftigen Version behoben werden kann.</translation>
        </message>
        <message id="Strings.kBug_Note">
            <source>What you were doing when the problem occurred?  Please be as detailed as possible:</source>
            <translation>Was haben Sie getan, als das Problem auftrat? Bitte beschreiben Sie es so genau wie möglich:</translation>
        </message>
        <message id="Strings.kBug_eMail">
            <source>E-mail Bug Report</source>
            <translation>Fehlerbericht per E-Mail</translation>
        </message>
        <message id="Strings.kBug_SaveText">
            <source>Save Text File</source>
            <translation>Als Textdatei speichern</translation>
        </message>
        <message id="Strings.kBug_NoDescriptionTitle">
            <source>No Description.</source>
            <translation>Keine Beschreibung.</translation>
        </message>
        <message id="Strings.kBug_NoDescriptionText">
            <source>To help improve our products, please help us out by telling us what you were doing leading up to the error.</source>
            <translation>Helfen Sie uns, unsere Produkte zu verbessern: Beschreiben Sie bitte, was Sie getan haben, bevor der Fehler auftrat.</translation>
        </message>
        <message id="Strings.kBug_SendEmail">
            <source>Submit eMail</source>
            <translation>E-Mail senden</translation>
        </message>
        <message id="Strings.kBug_SaveReport">
            <source>Save Error Report</source>
            <translation>Fehlerbericht speichern</translation>
        </message>
        <message id="Strings.kVL_PetState">
            <source>Petstate</source>
            <translation>Tierstatus</translation>
        </message>
        <message id="Strings.kVL_PetHousing">
            <source>Pethousing</source>
            <translation>Tierhaltung</translation>
        </message>
        <message id="Strings.kVL_PeopleState">
            <source>Personstate</source>
            <translation>Personstatus</translation>
        </message>
        <message id="Strings.kVL_PetTransport">
            <source>Pettransport</source>
            <translation>Tiertransport</translation>
        </message>
        <message id="Strings.kVL_PetIntake">
            <source>Petintake</source>
            <translation>Tieraufnahme</translation>
        </message>
        <message id="Strings.kVL_PetGenre">
            <source>Petgenre</source>
            <translation>Tierart</translation>
        </message>
        <message id="Strings.kVL_PetRegister">
            <source>Petregister</source>
            <translation>Tierregister</translation>
        </message>
        <message id="Strings.kVL_PrefsNumber">
            <source>Numbering</source>
            <translation>Nummerierung</translation>
        </message>
        <message id="Strings.kVL_PeopleCom">
            <source>Communication</source>
            <translation>Kommunikation</translation>
        </message>
        <message id="Strings.kVL_PetRehome">
            <source>Petrehome</source>
            <translation>Tierabgabe</translation>
        </message>
        <message id="Strings.kVL_Contact">
            <source>Contact</source>
            <translation>Kontakt</translation>
        </message>
        <message id="Strings.kNav_Medic">
            <source>Medicine plan</source>
            <translation>Medikationsplan</translation>
        </message>
        <message id="Strings.kNav_InOut">
            <source>Intake / rehome</source>
            <translation>Aufnahme / Vermittlung</translation>
        </message>
        <message id="Strings.kNav_PDFFiles">
            <source>PDF files</source>
            <translation>PDF-Dateien</translation>
        </message>
        <message id="Strings.kNav_PDFList">
            <source>List of PDF files</source>
            <translation>Liste der PDF-Dateien</translation>
        </message>
        <message id="Strings.kStart_Date">
            <source>Startdate</source>
            <translation>Beginn</translation>
        </message>
        <message id="Strings.kEnd_Date">
            <source>Enddate</source>
            <translation>Ende</translation>
        </message>
        <message id="Strings.kAuthor">
            <source>Author</source>
            <translation>Verfasser</translation>
        </message>
        <message id="Strings.kEntry">
            <source>Entry</source>
            <translation>Eintrag</translation>
        </message>
        <message id="Strings.kPeople_Latitude">
            <source>Latitude</source>
            <translation>Breitengrad</translation>
        </message>
        <message id="Strings.kPeople_Longitude">
            <source>Longitude</source>
            <translation>Längengrad</translation>
        </message>
        <message id="Strings.kSave">
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
        <message id="Strings.kSaveHelp">
            <source>Saves the current changes in the database.</source>
            <translation>Speichert die aktuellen Änderungen in der Datenbank.</translation>
        </message>
        <message id="Strings.kSearch">
            <source>Search</source>
            <translation>Suchen</translation>
        </message>
        <message id="Strings.kSearch2Help">
            <source>Starts the search with the search criteria you specified.</source>
            <translation>Startet die Suche mit den angegebenen Suchkriterien.</translation>
        </message>
        <message id="Strings.kShow">
            <source>Show</source>
            <translation>Einblenden</translation>
        </message>
        <message id="Strings.kHide">
            <source>Hide</source>
            <translation>Ausblenden</translation>
        </message>
        <message id="Strings.kMenu_Windows">
            <source>Windows</source>
            <translation>Fenster</translation>
        </message>
        <message id="Strings.kNav_Main">
            <source>Main</source>
            <translation>Allgemein</translation>
        </message>
        <message id="Strings.kNav_Central">
            <source>Control center</source>
            <translation>Kontrollzentrum</translation>
        </message>
        <message id="Strings.kNav_Animal">
            <source>Animal details</source>
            <translation>Tierdetails</translation>
        </message>
        <message id="Strings.kNav_AnimalList">
            <source>List of animals</source>
            <translation>Liste der Tiere</translation>
        </message>
        <message id="Strings.kNav_People">
            <source>People details</source>
            <translation>Personendetails</translation>
        </message>
        <message id="Strings.kNav_PeopleList">
            <source>List of people</source>
            <translation>Liste der Personen</translation>
        </message>
        <message id="Strings.kNav_Prefs">
            <source>Preferences</source>
            <translation>Einstellungen</translation>
        </message>
        <message id="Strings.kNav_Tasso">
            <source>TASSO setup</source>
            <translation>TASSO-Einrichtung</translation>
        </message>
        <message id="Strings.kNav_ValueLists">
            <source>Valuelists</source>
            <translation>Wertelisten</translation>
        </message>
        <message id="Strings.kNav_Genre">
            <source>Genres/breeds</source>
            <translation>Tierarten/Rassen</translation>
        </message>
        <message id="Strings.kNav_Backup">
            <source>Backup / Restore</source>
            <translation>Datensicherung</translation>
        </message>
        <message id="Strings.kNav_Accounts">
            <source>User accounts</source>
            <translation>Benutzerkonten</translation>
        </message>
        <message id="Strings.kAbout">
            <source>About</source>
            <translation>Über Pawtrail</translation>
        </message>
        <message id="Strings.kAbout_Intro">
            <source>Animal management for animal rescues!</source>
            <translation>Tierverwaltung für den Tierschutz!</translation>
        </message>
        <message id="Strings.kFrom1">
            <source>from</source>
            <translation>vom</translation>
        </message>
        <message id="Strings.kUpdate_Title">
            <source>Software Update</source>
            <translation>Softwareaktualisierung</translation>
        </message>
        <message id="Strings.kUpdate_Available">
            <source>A new version of Pawtrail is available.</source>
            <translation>Eine neue Version von Pawtrail ist verfügbar.</translation>
        </message>
        <message id="Strings.kUpdate_Versions">
            <source>Version $newversion$ is available; you have version $version$.</source>
            <translation>Version $newversion$ ist verfügbar; Sie verwenden Version $version$.</translation>
        </message>
        <message id="Strings.kUpdate_Notes">
            <source>What is new:</source>
            <translation>Neuigkeiten:</translation>
        </message>
        <message id="Strings.kUpdate_Download">
            <source>Go to Download Page</source>
            <translation>Zur Download-Seite</translation>
        </message>
        <message id="Strings.kUpdate_Skip">
            <source>Skip This Version</source>
            <translation>Diese Version überspringen</translation>
        </message>
        <message id="Strings.kUpdate_Later">
            <source>Remind Me Later</source>
            <translation>Später erinnern</translation>
        </message>
        <message id="QRV_clsBugReporter.ErrorReportIt">
            <source>Report Error</source>
            <translation>Fehler melden</translation>
        </message>
        <message id="QRV_clsBugReporter.ErrorTitle">
            <source>An Error Occurred</source>
            <translation>Ein Fehler ist aufgetreten</translation>
        </message>
        <message id="QRV_clsBugReporter.ErrorMsg">
            <source>An error occurred that may cause the application to be unstable.  You may want to restart the application.

Please help us fix this bug by reporting it.</source>
            <translation>Es ist ein Fehler aufgetreten, durch den das Programm instabil werden kann. Sie sollten das Programm neu starten.

Bitte helfen Sie uns, diesen Fehler zu beheben, indem Sie ihn melden.</translation>
        </message>
        <message id="Strings.kAbout_Text">
            <source>Quillmoor Software
Kastanienallee 12
10435 Berlin, Germany

Phone: +49 30 5557 1230
Fax: +49 30 5557 1239

E-mail: $SupportEmail$
Internet: $Homepage$

Pawtrail is a trademark of Quillmoor Software, Berlin.
The use of this software is subject to the licence agreement.

This software uses parts of:
• The Qt Project (Qt 6: windows, printing, PDF, network)
• Zetetic (SQLCipher: the encrypted database)
• The OpenSSL, libzip, libcurl and QtKeychain projects (signatures, workbooks, mail, keychain)</source>
            <translation>Quillmoor Software
Kastanienallee 12
10435 Berlin, Deutschland

Telefon: +49 30 5557 1230
Telefax: +49 30 5557 1239

E-Mail: $SupportEmail$
Internet: $Homepage$

Pawtrail ist eine Marke von Quillmoor Software, Berlin.
Die Nutzung dieser Software unterliegt dem Lizenzvertrag.

Diese Software verwendet Teile von:
• The Qt Project (Qt 6: Fenster, Druck, PDF, Netzwerk)
• Zetetic (SQLCipher: die verschlüsselte Datenbank)
• den Projekten OpenSSL, libzip, libcurl und QtKeychain (Signaturen, Arbeitsmappen, E-Mail, Schlüsselbund)</translation>
        </message>
        <message id="Strings.kHelp_Title">
            <source>Pawtrail Help</source>
            <translation>Pawtrail-Hilfe</translation>
        </message>
        <message id="Strings.kError_WriteDiskFull">
            <source>The disk is full.</source>
            <translation>Der Datenträger ist voll.</translation>
        </message>
        <message id="Strings.kError_WriteNoPermission">
            <source>There is no permission to write there.</source>
            <translation>Es fehlt die Berechtigung, dort zu schreiben.</translation>
        </message>
        <message id="Strings.kError_WriteReadOnly">
            <source>The disk can only be read.</source>
            <translation>Der Datenträger kann nur gelesen werden.</translation>
        </message>
        <message id="Strings.kError_WriteTooLarge">
            <source>The file is larger than the disk or the system allows.</source>
            <translation>Die Datei ist größer, als der Datenträger oder das System erlaubt.</translation>
        </message>
        <message id="Strings.kError_WriteFolderInTheWay">
            <source>A folder of that name is in the way.</source>
            <translation>Ein Ordner mit diesem Namen ist im Weg.</translation>
        </message>
        <message id="Strings.kError_WriteNoFolder">
            <source>The folder does not exist.</source>
            <translation>Der Ordner existiert nicht.</translation>
        </message>
        <message id="Strings.kError_WriteFailed">
            <source>The file could not be written.</source>
            <translation>Die Datei konnte nicht geschrieben werden.</translation>
        </message>
        <message id="Strings.kError_DatabaseNoAccess">
            <source>The file or its folder cannot be opened for reading and writing. Please check that they belong to you and that the disk is connected.</source>
            <translation>Die Datei oder ihr Ordner lässt sich nicht zum Lesen und Schreiben öffnen. Bitte prüfen Sie, ob beide Ihnen gehören und ob der Datenträger angeschlossen ist.</translation>
        </message>
        <message id="Strings.kError_DatabaseDiskFull">
            <source>The disk is full.</source>
            <translation>Der Datenträger ist voll.</translation>
        </message>
        <message id="Strings.kError_DatabaseDamaged">
            <source>The file is damaged, or the disk could not be read.</source>
            <translation>Die Datei ist beschädigt, oder der Datenträger konnte nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kError_DatabaseBusy">
            <source>Another program is using the file.</source>
            <translation>Ein anderes Programm verwendet die Datei.</translation>
        </message>
        <message id="Strings.kError_DatabaseLeftAsItIs">
            <source>The file has been left as it is, and the program will now quit.</source>
            <translation>Die Datei wurde nicht verändert. Das Programm wird jetzt beendet.</translation>
        </message>
        <message id="Strings.kError_DatabaseNotPawtrail">
            <source>The file opens with this installation's database password, but it holds none of Pawtrail's tables: it is not a Pawtrail database. It has been left as it is, and the program will now quit. Move it away to start with a new database, or put a backup in its place.</source>
            <translation>Die Datei lässt sich mit dem Datenbank-Passwort dieser Installation öffnen, enthält aber keine der Tabellen von Pawtrail: Sie ist keine Pawtrail-Datenbank. Sie wurde nicht verändert. Das Programm wird jetzt beendet. Verschieben Sie die Datei, um mit einer neuen Datenbank zu beginnen, oder legen Sie eine Datensicherung an ihre Stelle.</translation>
        </message>
        <message id="Strings.kError_DatabaseDetail">
            <source>Message of the database: %1</source>
            <translation>Meldung der Datenbank: %1</translation>
        </message>
        <message id="Strings.kError_DataFolder">
            <source>Pawtrail's data folder cannot be used.</source>
            <translation>Der Datenordner von Pawtrail kann nicht verwendet werden.</translation>
        </message>
        <message id="Strings.kError_DataFolderExplanation">
            <source>Pawtrail keeps its database and preferences in the folder %1. Please make sure that it is a folder you may write to (a file of that name may be in the way), and start Pawtrail again.</source>
            <translation>Pawtrail speichert seine Datenbank und seine Einstellungen im Ordner %1. Bitte stellen Sie sicher, dass dies ein Ordner ist, in den Sie schreiben dürfen (möglicherweise steht dort eine gleichnamige Datei im Weg), und starten Sie Pawtrail erneut.</translation>
        </message>
        <message id="Strings.kError_AlreadyRunning">
            <source>Pawtrail is already running.</source>
            <translation>Pawtrail läuft bereits.</translation>
        </message>
        <message id="Strings.kError_AlreadyRunningExplanation">
            <source>Pawtrail is already open with your data. Please use the window that is open: only one program at a time may write to the database. This start ends now.</source>
            <translation>Pawtrail ist mit Ihren Daten bereits geöffnet. Bitte verwenden Sie das geöffnete Fenster: Es darf immer nur ein Programm in die Datenbank schreiben. Dieser Start wird jetzt beendet.</translation>
        </message>
        <message id="Strings.kError_PrefsRead">
            <source>The preferences could not be read.</source>
            <translation>Die Einstellungen konnten nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kError_PrefsReadExplanation">
            <source>The file %1 could not be read. It has been left as it is, and the program will now quit.</source>
            <translation>Die Datei %1 konnte nicht gelesen werden. Sie wurde nicht verändert. Das Programm wird jetzt beendet.</translation>
        </message>
        <message id="Strings.kError_PrefsNotObject">
            <source>The file %1 does not hold Pawtrail's preferences. It has been left as it is, and the program will now quit. Move the file away or delete it; Pawtrail then starts with its standard preferences.</source>
            <translation>Die Datei %1 enthält keine Einstellungen von Pawtrail. Sie wurde nicht verändert. Das Programm wird jetzt beendet. Verschieben oder löschen Sie die Datei; Pawtrail startet dann mit seinen Standardeinstellungen.</translation>
        </message>
        <message id="Strings.kError_Settings">
            <source>The installation settings could not be read.</source>
            <translation>Die Installationseinstellungen konnten nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kError_SettingsUnreadable">
            <source>The settings file %1 cannot be read.</source>
            <translation>Die Einstellungsdatei %1 kann nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kError_SettingsTooLarge">
            <source>The settings file %1 is too large.</source>
            <translation>Die Einstellungsdatei %1 ist zu groß.</translation>
        </message>
        <message id="Strings.kError_SettingsMalformed">
            <source>Line %2 of the settings file %1 is neither a comment, nor a section, nor a setting written as Key=value or Key="value".</source>
            <translation>Zeile %2 der Einstellungsdatei %1 ist weder ein Kommentar noch ein Abschnitt noch eine Einstellung der Form Schlüssel=Wert oder Schlüssel="Wert".</translation>
        </message>
        <message id="Strings.kError_SettingsKey">
            <source>(Setting %1)</source>
            <translation>(Einstellung %1)</translation>
        </message>
        <message id="Strings.kError_SettingsEmpty">
            <source>The setting %3 on line %2 of the settings file %1 is empty.</source>
            <translation>Die Einstellung %3 in Zeile %2 der Einstellungsdatei %1 ist leer.</translation>
        </message>
        <message id="Strings.kError_SettingsNotText">
            <source>The setting %3 on line %2 of the settings file %1 is not plain text.</source>
            <translation>Die Einstellung %3 in Zeile %2 der Einstellungsdatei %1 ist kein reiner Text.</translation>
        </message>
        <message id="Strings.kError_SettingsDuplicate">
            <source>The setting %3 is given a second time on line %2 of the settings file %1.</source>
            <translation>Die Einstellung %3 wird in Zeile %2 der Einstellungsdatei %1 ein zweites Mal angegeben.</translation>
        </message>
        <message id="Strings.kError_SettingsExplanation">
            <source>No database has been opened or created. Please correct the file and start Pawtrail again.</source>
            <translation>Es wurde keine Datenbank geöffnet oder angelegt. Bitte berichtigen Sie die Datei und starten Sie Pawtrail erneut.</translation>
        </message>
        <message id="Strings.kError_SettingsNeedsQuotes">
            <source>The setting %3 on line %2 of the settings file %1 holds "#" or ";" outside double quotes.</source>
            <translation>Die Einstellung %3 in Zeile %2 der Einstellungsdatei %1 enthält „#“ oder „;“ außerhalb doppelter Anführungszeichen.</translation>
        </message>
        <message id="Strings.kError_WriteFileInTheWay">
            <source>A file stands where a folder is needed.</source>
            <translation>Wo ein Ordner sein müsste, steht eine Datei.</translation>
        </message>
        <message id="Strings.kError_NotAPlainFile">
            <source>It is not a plain file (but a folder, a pipe, a device or a link to nothing).</source>
            <translation>Sie ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe, ein Gerät oder eine Verknüpfung ins Leere).</translation>
        </message>
        <message id="Strings.kFileType_AllFiles">
            <source>All files</source>
            <translation>Alle Dateien</translation>
        </message>
        <message id="Strings.kFileType_Text">
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message id="Strings.kError_DatabaseInUse">
            <source>The database is in use by an export or a print. Please try again once it has finished.</source>
            <translation>Die Datenbank wird gerade von einem Export oder einem Ausdruck benutzt. Bitte versuchen Sie es erneut, wenn er beendet ist.</translation>
        </message>
        <message id="Strings.kError_SettingsQuoting">
            <source>A value that holds "#" or ";" is written in double quotes, and a quote inside it twice.</source>
            <translation>Ein Wert, der „#“ oder „;“ enthält, wird in doppelte Anführungszeichen gesetzt, ein Anführungszeichen darin doppelt.</translation>
        </message>
        <message id="Strings.kError_SettingsUnreadableExplanation">
            <source>No database has been opened or created. Please make sure that you may read the file, and start Pawtrail again.</source>
            <translation>Es wurde keine Datenbank geöffnet oder angelegt. Bitte sorgen Sie dafür, dass Sie die Datei lesen dürfen, und starten Sie Pawtrail erneut.</translation>
        </message>
        <message id="Strings.kError_ReadNoPermission">
            <source>There is no permission to read it.</source>
            <translation>Es fehlt die Berechtigung, sie zu lesen.</translation>
        </message>
        <message id="Strings.kError_ReadNoFile">
            <source>The file does not exist.</source>
            <translation>Die Datei existiert nicht.</translation>
        </message>
        <message id="Strings.kError_ReadFailed">
            <source>The file could not be read.</source>
            <translation>Die Datei konnte nicht gelesen werden.</translation>
        </message>
        <message id="Strings.kError_DateTyped">
            <source>Please type a date from 1900 to 2100 like this: %1</source>
            <translation>Bitte geben Sie ein Datum von 1900 bis 2100 in dieser Form ein: %1</translation>
        </message>
        <message id="Strings.kError_StartDiskFull">
            <source>Pawtrail cannot start: the disk is full.</source>
            <translation>Pawtrail kann nicht starten: Der Datenträger ist voll.</translation>
        </message>
        <message id="Strings.kError_StartDiskFullExplanation">
            <source>Pawtrail keeps its database and preferences in the folder %1, and the disk that holds it has no room left. Please make room on it and start Pawtrail again.</source>
            <translation>Pawtrail speichert seine Datenbank und seine Einstellungen im Ordner %1, und auf dem Datenträger, der ihn enthält, ist kein Platz mehr frei. Bitte schaffen Sie dort Platz und starten Sie Pawtrail erneut.</translation>
        </message>
        <message id="Strings.kError_SystemDetail">
            <source>Message of the system: %1</source>
            <translation>Meldung des Systems: %1</translation>
        </message>
        <message id="Strings.kError_DatabaseNoWrite">
            <source>There is no permission to write to Pawtrail's data folder %1. Please check that the folder belongs to you and that its disk can be written.</source>
            <translation>Pawtrail darf nicht in seinen Datenordner %1 schreiben. Bitte prüfen Sie, ob der Ordner Ihnen gehört und ob sein Datenträger beschrieben werden kann.</translation>
        </message>
        <message id="Strings.kError_DatabaseMoved">
            <source>The database file was moved or replaced while Pawtrail was running. Please quit Pawtrail and start it again.</source>
            <translation>Die Datenbankdatei wurde verschoben oder ersetzt, während Pawtrail lief. Bitte beenden Sie Pawtrail und starten Sie es neu.</translation>
        </message>
        <message id="Strings.kQuit_Deadline">
            <source>Quit signal: the program did not end within %1 seconds and was stopped as a kill stops it; still open or running: %2.</source>
            <translation>Beenden-Signal: Das Programm endete nicht binnen %1 Sekunden und wurde hart beendet, wie durch kill; noch offen oder in Arbeit: %2.</translation>
        </message>
        <message id="Strings.kQuit_DeadlineHeld">
            <source>the window's thread, which has not come back since the signal</source>
            <translation>das Programm, das seit dem Signal nicht mehr reagiert hat</translation>
        </message>
        <message id="Strings.kQuit_DeadlineWindow">
            <source>the window “%1”</source>
            <translation>das Fenster „%1“</translation>
        </message>
        <message id="Strings.kQuit_DeadlineWork">
            <source>work or a box that has not returned</source>
            <translation>eine Arbeit oder eine Meldung, die noch nicht beendet war</translation>
        </message>
        <message id="Strings.kQuit_DeadlineClosing">
            <source>the end itself (the preferences saved, the database closed)</source>
            <translation>das Ende selbst (Einstellungen speichern, Datenbank schließen)</translation>
        </message>
        <message id="Strings.kError_TimeTyped">
            <source>Please type a time from 0:00 to 23:59, with seconds or without, like this: %1</source>
            <translation>Bitte geben Sie eine Uhrzeit von 0:00 bis 23:59, mit oder ohne Sekunden, in dieser Form ein: %1</translation>
        </message>
    </context>
</TS>
