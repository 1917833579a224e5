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
        <message id="Strings.kFile_ExcelDocument">
            <source>Excel document</source>
            <translation>Excel-Dokument</translation>
        </message>
        <message id="Strings.kImport_Reading">
            <source>Reading the file …</source>
            <translation>Die Datei wird gelesen …</translation>
        </message>
        <message id="Strings.kImport_Writing">
            <source>Importing the rows …</source>
            <translation>Die Zeilen werden importiert …</translation>
        </message>
        <message id="Strings.kImport_ErrorFile">
            <source>The file “%1” could not be imported.</source>
            <translation>Die Datei „%1“ konnte nicht importiert werden.</translation>
        </message>
        <message id="Strings.kImport_ErrorUnreadable">
            <source>The file cannot be opened: %1</source>
            <translation>Die Datei lässt sich nicht öffnen: %1</translation>
        </message>
        <message id="Strings.kImport_ErrorNotZip">
            <source>The file is not an Excel workbook (.xlsx).</source>
            <translation>Die Datei ist keine Excel-Arbeitsmappe (.xlsx).</translation>
        </message>
        <message id="Strings.kImport_ErrorOldFormat">
            <source>The file is an older Excel workbook (.xls) or is protected by a password. Save it as an Excel workbook (.xlsx) without a password and import that file.</source>
            <translation>Die Datei ist eine ältere Excel-Arbeitsmappe (.xls) oder mit einem Kennwort geschützt. Speichern Sie sie als Excel-Arbeitsmappe (.xlsx) ohne Kennwort und importieren Sie diese Datei.</translation>
        </message>
        <message id="Strings.kImport_ErrorDamaged">
            <source>The file is damaged or incomplete (%1).</source>
            <translation>Die Datei ist beschädigt oder unvollständig (%1).</translation>
        </message>
        <message id="Strings.kImport_ErrorLimit">
            <source>The file exceeds what the import accepts: %1.</source>
            <translation>Die Datei überschreitet, was der Import annimmt: %1.</translation>
        </message>
        <message id="Strings.kImport_LimitEntries">
            <source>more than %1 parts</source>
            <translation>mehr als %1 Bestandteile</translation>
        </message>
        <message id="Strings.kImport_LimitPartSize">
            <source>a part larger than %1 MB when unpacked</source>
            <translation>ein Bestandteil, der entpackt größer als %1 MB ist</translation>
        </message>
        <message id="Strings.kImport_LimitTotalSize">
            <source>more than %1 MB of data when unpacked</source>
            <translation>entpackt mehr als %1 MB Daten</translation>
        </message>
        <message id="Strings.kImport_LimitRatio">
            <source>a part that unpacks to more than %1 times its packed size</source>
            <translation>ein Bestandteil, der entpackt mehr als %1-mal so groß ist wie gepackt</translation>
        </message>
        <message id="Strings.kImport_LimitRows">
            <source>a row beyond row %1</source>
            <translation>eine Zeile nach Zeile %1</translation>
        </message>
        <message id="Strings.kImport_LimitColumns">
            <source>a column beyond column XFD (%1)</source>
            <translation>eine Spalte nach Spalte XFD (%1)</translation>
        </message>
        <message id="Strings.kImport_LimitCells">
            <source>more than %1 cells</source>
            <translation>mehr als %1 Zellen</translation>
        </message>
        <message id="Strings.kImport_LimitTexts">
            <source>more than %1 texts</source>
            <translation>mehr als %1 Texte</translation>
        </message>
        <message id="Strings.kImport_LimitMerges">
            <source>more than %1 merged cell ranges</source>
            <translation>mehr als %1 verbundene Zellbereiche</translation>
        </message>
        <message id="Strings.kImport_ErrorMalformed">
            <source>The file is damaged: a part is not well-formed XML (%1).</source>
            <translation>Die Datei ist beschädigt: Ein Bestandteil ist kein wohlgeformtes XML (%1).</translation>
        </message>
        <message id="Strings.kImport_ErrorDtd">
            <source>A part contains a document type declaration, which workbooks do not have. The file is refused for safety.</source>
            <translation>Ein Bestandteil enthält eine Dokumenttyp-Deklaration, die Arbeitsmappen nicht haben. Die Datei wird aus Sicherheitsgründen abgelehnt.</translation>
        </message>
        <message id="Strings.kImport_ErrorMissingPart">
            <source>A part that the workbook names is missing from the file.</source>
            <translation>Ein Bestandteil, den die Arbeitsmappe nennt, fehlt in der Datei.</translation>
        </message>
        <message id="Strings.kImport_ErrorNoWorksheet">
            <source>The file contains no worksheet.</source>
            <translation>Die Datei enthält kein Arbeitsblatt.</translation>
        </message>
        <message id="Strings.kImport_ErrorEmptySheet">
            <source>The first worksheet “%1” contains no rows.</source>
            <translation>Das erste Arbeitsblatt „%1“ enthält keine Zeilen.</translation>
        </message>
        <message id="Strings.kImport_ErrorSharedString">
            <source>Cell %1 of the worksheet “%2” refers to text number %3, but the file holds only %4 texts.</source>
            <translation>Zelle %1 des Arbeitsblatts „%2“ verweist auf Text Nummer %3, die Datei enthält aber nur %4 Texte.</translation>
        </message>
        <message id="Strings.kImport_ErrorPlace">
            <source>Part %1, line %2.</source>
            <translation>Bestandteil %1, Zeile %2.</translation>
        </message>
        <message id="Strings.kImport_ErrorPart">
            <source>Part %1.</source>
            <translation>Bestandteil %1.</translation>
        </message>
        <message id="Strings.kQuit_ImportCancelled">
            <source>Quit signal: the import was cancelled; no rows were stored.</source>
            <translation>Beenden-Signal: Der Import wurde abgebrochen; es wurden keine Zeilen gespeichert.</translation>
        </message>
    </context>
</TS>
