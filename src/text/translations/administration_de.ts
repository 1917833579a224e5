<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kError_Backup">
            <source>Error: </source>
            <translation>Fehler: </translation>
        </message>
        <message id="Strings.kPrefs_LogoChoose">
            <source>Choose the club's logo</source>
            <translation>Vereinslogo auswählen</translation>
        </message>
        <message id="Strings.kPrefs_LogoNoPicture">
            <source>The file “%1” holds no picture that Pawtrail can read.</source>
            <translation>Die Datei „%1“ enthält kein Bild, das Pawtrail lesen kann.</translation>
        </message>
        <message id="Strings.kPrefs_LogoKept">
            <source>The logo has been left as it was.</source>
            <translation>Das Logo bleibt, wie es war.</translation>
        </message>
        <message id="Strings.kBackup_Progress">
            <source>Backing up the database …</source>
            <translation>Die Datenbank wird gesichert …</translation>
        </message>
        <message id="Strings.kBackup_NoDocuments">
            <source>The Documents folder cannot be used: %1</source>
            <translation>Der Ordner „Dokumente“ kann nicht verwendet werden: %1</translation>
        </message>
        <message id="Strings.kRestore_Question">
            <source>Restore the database from the backup “%1”?</source>
            <translation>Die Datenbank aus der Sicherung „%1“ wiederherstellen?</translation>
        </message>
        <message id="Strings.kRestore_QuestionExplanation">
            <source>Every record of the current database is replaced by those of the backup. The current database is first saved as a new backup in your Documents folder.</source>
            <translation>Alle Datensätze der aktuellen Datenbank werden durch die der Sicherung ersetzt. Die aktuelle Datenbank wird vorher als neue Sicherung in Ihrem Ordner „Dokumente“ gespeichert.</translation>
        </message>
        <message id="Strings.kRestore_OtherWindows">
            <source>Please close Pawtrail's other windows first.</source>
            <translation>Bitte schließen Sie zuerst die anderen Fenster von Pawtrail.</translation>
        </message>
        <message id="Strings.kRestore_OtherWindowsExplanation">
            <source>A restore replaces the whole database, so no other window may show or edit a record meanwhile.</source>
            <translation>Eine Wiederherstellung ersetzt die ganze Datenbank; währenddessen darf kein anderes Fenster einen Datensatz zeigen oder bearbeiten.</translation>
        </message>
        <message id="Strings.kRestore_Progress">
            <source>Restoring the database …</source>
            <translation>Die Datenbank wird wiederhergestellt …</translation>
        </message>
        <message id="Strings.kRestore_Done">
            <source>The database has been restored from the backup “%1”.</source>
            <translation>Die Datenbank wurde aus der Sicherung „%1“ wiederhergestellt.</translation>
        </message>
        <message id="Strings.kRestore_DoneExplanation">
            <source>The database as it was before the restore is kept in the backup “%1” in your Documents folder.</source>
            <translation>Die Datenbank, wie sie vor der Wiederherstellung war, ist in der Sicherung „%1“ in Ihrem Ordner „Dokumente“ aufbewahrt.</translation>
        </message>
        <message id="Strings.kRestore_Failed">
            <source>The database could not be restored.</source>
            <translation>Die Datenbank konnte nicht wiederhergestellt werden.</translation>
        </message>
        <message id="Strings.kRestore_Unchanged">
            <source>The current database is open and unchanged.</source>
            <translation>Die aktuelle Datenbank ist geöffnet und unverändert.</translation>
        </message>
        <message id="Strings.kRestore_SafetyFailed">
            <source>The current database could not be backed up first: %1</source>
            <translation>Die aktuelle Datenbank konnte nicht zuerst gesichert werden: %1</translation>
        </message>
        <message id="Strings.kRestore_Unreadable">
            <source>The backup file could not be read: %1</source>
            <translation>Die Sicherungsdatei konnte nicht gelesen werden: %1</translation>
        </message>
        <message id="Strings.kRestore_CopyFailed">
            <source>The backup could not be copied into Pawtrail's data folder: %1</source>
            <translation>Die Sicherung konnte nicht in den Datenordner von Pawtrail kopiert werden: %1</translation>
        </message>
        <message id="Strings.kRestore_WrongKey">
            <source>The file is no backup of this installation: it does not open with this installation's database password, or it is no database at all.</source>
            <translation>Die Datei ist keine Sicherung dieser Installation: Sie lässt sich mit dem Datenbankpasswort dieser Installation nicht öffnen, oder sie ist gar keine Datenbank.</translation>
        </message>
        <message id="Strings.kRestore_Damaged">
            <source>The backup file is damaged (%1).</source>
            <translation>Die Sicherungsdatei ist beschädigt (%1).</translation>
        </message>
        <message id="Strings.kRestore_Incomplete">
            <source>The file opens with this installation's database password, but it is no complete Pawtrail database. Missing: %1.</source>
            <translation>Die Datei lässt sich mit dem Datenbankpasswort dieser Installation öffnen, ist aber keine vollständige Pawtrail-Datenbank. Es fehlt: %1.</translation>
        </message>
        <message id="Strings.kRestore_VersionRow">
            <source>the version stamp</source>
            <translation>der Versionsstempel</translation>
        </message>
        <message id="Strings.kRestore_ReplaceFailed">
            <source>The database file could not be replaced: %1</source>
            <translation>Die Datenbankdatei konnte nicht ersetzt werden: %1</translation>
        </message>
        <message id="Strings.kRestore_OpenFailed">
            <source>The restored database could not be opened, so the previous one has been put back: %1</source>
            <translation>Die wiederhergestellte Datenbank ließ sich nicht öffnen; deshalb wurde die bisherige zurückgelegt: %1</translation>
        </message>
        <message id="Strings.kRestore_PutBackFailed">
            <source>The restored database could not be opened, and the previous one could not be opened again either: %1. Please quit Pawtrail and start it again.</source>
            <translation>Die wiederhergestellte Datenbank ließ sich nicht öffnen, und die bisherige ließ sich auch nicht wieder öffnen: %1. Bitte beenden Sie Pawtrail und starten Sie es neu.</translation>
        </message>
        <message id="Strings.kRestore_Empty">
            <source>The backup file is empty: it holds no data.</source>
            <translation>Die Sicherungsdatei ist leer: Sie enthält keine Daten.</translation>
        </message>
        <message id="Strings.kRestore_NewerQuestion">
            <source>The backup “%1” was made by a newer version of Pawtrail. Restore it anyway?</source>
            <translation>Die Sicherung „%1“ wurde mit einer neueren Version von Pawtrail erstellt. Trotzdem wiederherstellen?</translation>
        </message>
        <message id="Strings.kRestore_NewerExplanation">
            <source>This version of Pawtrail may not keep everything that the newer version stored. Cancel leaves the current database as it is.</source>
            <translation>Diese Version von Pawtrail bewahrt möglicherweise nicht alles auf, was die neuere Version gespeichert hat. „Abbrechen“ lässt die aktuelle Datenbank, wie sie ist.</translation>
        </message>
        <message id="Strings.kRestore_Anyway">
            <source>Restore anyway</source>
            <translation>Trotzdem wiederherstellen</translation>
        </message>
        <message id="Strings.kIndexes_Heading">
            <source>Preparing the database for fast lists</source>
            <translation>Die Datenbank wird für schnelle Listen vorbereitet</translation>
        </message>
        <message id="Strings.kIndexes_Reason">
            <source>This database lacks the indexes that keep the lists fast: it was made elsewhere or restored from an older backup. They are being built now. This happens once; Pawtrail goes on by itself when they are ready.</source>
            <translation>Dieser Datenbank fehlen die Indizes, die die Listen schnell machen: Sie wurde anderswo angelegt oder aus einer älteren Sicherung wiederhergestellt. Die Indizes werden jetzt angelegt. Das geschieht nur einmal; Pawtrail macht von selbst weiter, sobald sie fertig sind.</translation>
        </message>
        <message id="Strings.kRestore_JournalLeft">
            <source>The database engine's journal is still beside the database file: a write of another program may not have ended, or the journal cannot be removed. Please close every other program that uses the database, quit Pawtrail and start it again, then restore once more.</source>
            <translation>Neben der Datenbankdatei liegt noch das Journal der Datenbank: Ein Schreibvorgang eines anderen Programms ist vielleicht nicht beendet, oder das Journal lässt sich nicht entfernen. Bitte schließen Sie alle anderen Programme, die die Datenbank verwenden, beenden Sie Pawtrail, starten Sie es neu und stellen Sie die Sicherung dann noch einmal wieder her.</translation>
        </message>
        <message id="Strings.kBackup_Cancelled">
            <source>The backup was cancelled: no backup file has been written.</source>
            <translation>Die Sicherung wurde abgebrochen: Es wurde keine Sicherungsdatei geschrieben.</translation>
        </message>
        <message id="Strings.kRestore_Cancelled">
            <source>The restore was cancelled: the database has not been replaced.</source>
            <translation>Die Wiederherstellung wurde abgebrochen: Die Datenbank wurde nicht ersetzt.</translation>
        </message>
        <message id="Strings.kRestore_CancelledSafety">
            <source>The current database was backed up first, to “%1” in your Documents folder.</source>
            <translation>Von der aktuellen Datenbank wurde zuvor die Sicherung „%1“ in Ihrem Ordner „Dokumente“ angelegt.</translation>
        </message>
        <message id="Strings.kQuit_IndexesLeft">
            <source>Quit signal: the list indexes were not finished; they are built at the next start.</source>
            <translation>Beenden-Signal: Die Listen-Indizes wurden nicht fertig; sie werden beim nächsten Start angelegt.</translation>
        </message>
    </context>
</TS>
