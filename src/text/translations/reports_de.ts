<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kReport_DeviceFailed">
            <source>The pages could not be drawn on the printer or into the file.</source>
            <translation>Die Seiten konnten nicht auf dem Drucker oder in der Datei ausgegeben werden.</translation>
        </message>
        <message id="Strings.kReport_PageFailed">
            <source>Page %1 could not be begun on the printer or in the file.</source>
            <translation>Seite %1 konnte auf dem Drucker oder in der Datei nicht begonnen werden.</translation>
        </message>
        <message id="Strings.kReport_ReadFailed">
            <source>The rows could not be read from the database: %1</source>
            <translation>Die Zeilen konnten nicht aus der Datenbank gelesen werden: %1</translation>
        </message>
        <message id="Strings.kReport_PrintFailed">
            <source>The printout failed.</source>
            <translation>Der Ausdruck ist fehlgeschlagen.</translation>
        </message>
        <message id="Strings.kReport_PrintCancelled">
            <source>The print job has been cancelled; nothing of it was printed.</source>
            <translation>Der Druckauftrag wurde abgebrochen; nichts davon wurde gedruckt.</translation>
        </message>
        <message id="Strings.kReport_PrinterGone">
            <source>The printer “%1” cannot be found.</source>
            <translation>Der Drucker „%1“ ist nicht zu finden.</translation>
        </message>
        <message id="Strings.kPDF_WriteFailed">
            <source>The PDF file “%1” could not be written.</source>
            <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden.</translation>
        </message>
        <message id="Strings.kPDF_OlderKept">
            <source>An older file of that name has been kept as it was.</source>
            <translation>Eine ältere Datei dieses Namens bleibt unverändert.</translation>
        </message>
        <message id="Strings.kPDF_NotOpened">
            <source>The PDF file “%1” has been written, but no program to show it was found.</source>
            <translation>Die PDF-Datei „%1“ wurde geschrieben, aber es wurde kein Programm gefunden, das sie anzeigt.</translation>
        </message>
        <message id="Strings.kPDF_Warning">
            <source>A warning occurred while processing your PDF code.</source>
            <translation>Beim Erstellen der PDF-Datei ist eine Warnung aufgetreten.</translation>
        </message>
        <message id="Strings.kPDF_Error">
            <source>An error occurred while processing your PDF code.</source>
            <translation>Beim Erstellen der PDF-Datei ist ein Fehler aufgetreten.</translation>
        </message>
        <message id="Strings.kPDF_Continue">
            <source>Continue</source>
            <translation>Fortfahren</translation>
        </message>
        <message id="Strings.kPDF_IgnoreWarnings">
            <source>Ignore warnings</source>
            <translation>Warnungen ignorieren</translation>
        </message>
        <message id="Strings.kQuit_PdfCancelled">
            <source>Quit signal: the PDF was cancelled.</source>
            <translation>Beenden-Signal: Das Erstellen der PDF-Datei wurde abgebrochen.</translation>
        </message>
        <message id="Strings.kQuit_PdfWritten">
            <source>Quit signal: the PDF was written whole to “%1”; it was not opened.</source>
            <translation>Beenden-Signal: Die PDF-Datei wurde vollständig nach „%1“ geschrieben; sie wurde nicht geöffnet.</translation>
        </message>
        <message id="Strings.kQuit_PrintCancelled">
            <source>Quit signal: the printout was cancelled.</source>
            <translation>Beenden-Signal: Der Ausdruck wurde abgebrochen.</translation>
        </message>
        <message id="Strings.kReport_NothingPrinted">
            <source>Nothing was printed.</source>
            <translation>Es wurde nichts gedruckt.</translation>
        </message>
        <message id="Strings.kReport_ServiceUnreachable">
            <source>The print service “%1” cannot be reached.</source>
            <translation>Der Druckdienst „%1“ ist nicht zu erreichen.</translation>
        </message>
    </context>
</TS>
