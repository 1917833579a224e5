<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kImport_Title">
            <source>Import data</source>
            <translation>Daten importieren</translation>
        </message>
        <message id="Strings.kFile_ImportLabel">
            <source>Please first choose the database table into which you want to import data. Then choose the file with the data to import. Check that all data are assigned to the right columns before you run the import.
Please make a backup of the database before you import data.</source>
            <translation>Wählen Sie bitte zuerst aus, in welche Datentabelle Sie etwas importieren möchten. Dann wählen Sie die Datei mit den zu importierenden Daten aus. Kontrollieren Sie, ob alle Daten korrekt zugeordnet sind, bevor Sie den Import durchführen.
Legen Sie bitte eine Datensicherung an, bevor Sie Daten importieren.</translation>
        </message>
        <message id="Strings.kFile_TableHelp">
            <source>First, please select in which database table you want to import data.</source>
            <translation>Bitte wählen Sie zuerst aus, in welche Datentabelle Sie Daten importieren möchten.</translation>
        </message>
        <message id="Strings.kFile_Import">
            <source>Import file</source>
            <translation>Datei auswählen</translation>
        </message>
        <message id="Strings.kFile_DataImport">
            <source>Import data</source>
            <translation>Daten importieren</translation>
        </message>
        <message id="Strings.kFile_Explanation">
            <source>Would you like to import the data now? Please execute the import only if you have previously created a backup of the database!</source>
            <translation>Möchten Sie die Daten jetzt importieren? Bitte führen Sie den Import nur durch, wenn Sie vorher eine Datensicherung angelegt haben!</translation>
        </message>
        <message id="Strings.kFile_Success">
            <source>The data import was carried out, please check the imported data.</source>
            <translation>Der Datenimport wurde durchgeführt. Bitte prüfen Sie die importierten Daten.</translation>
        </message>
    </context>
</TS>
