<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kExport_Progress">
            <source>Writing “%1” …</source>
            <translation>„%1“ wird geschrieben …</translation>
        </message>
        <message id="Strings.kExport_Replace">
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message id="Strings.kExport_ReplaceQuestion">
            <source>“%1” already exists. Do you want to replace it?</source>
            <translation>„%1“ ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
        </message>
        <message id="Strings.kExport_ReplaceExplanation">
            <source>A file of that name already exists in the folder “%1”. Replacing it overwrites its contents.</source>
            <translation>Im Ordner „%1“ gibt es bereits eine Datei dieses Namens. Beim Ersetzen wird ihr Inhalt überschrieben.</translation>
        </message>
        <message id="Strings.kExport_WriteFailed">
            <source>The export could not be saved.</source>
            <translation>Der Export konnte nicht gespeichert werden.</translation>
        </message>
        <message id="Strings.kExport_NothingWritten">
            <source>Nothing was written to “%1”; an older file of that name is kept as it was.</source>
            <translation>In „%1“ wurde nichts geschrieben; eine ältere Datei dieses Namens bleibt unverändert.</translation>
        </message>
        <message id="Strings.kExport_NoFileWritten">
            <source>Nothing was written to “%1”.</source>
            <translation>In „%1“ wurde nichts geschrieben.</translation>
        </message>
        <message id="Strings.kQuit_ExportCancelled">
            <source>Quit signal: the export was cancelled.</source>
            <translation>Beenden-Signal: Der Export wurde abgebrochen.</translation>
        </message>
        <message id="Strings.kQuit_ExportWritten">
            <source>Quit signal: the export was written whole to “%1”.</source>
            <translation>Beenden-Signal: Der Export wurde vollständig nach „%1“ geschrieben.</translation>
        </message>
    </context>
</TS>
