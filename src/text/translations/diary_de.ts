<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kDate">
            <source>Date</source>
            <translation>Datum</translation>
        </message>
        <message id="Strings.kDiary">
            <source>Diary</source>
            <translation>Tagebuch</translation>
        </message>
        <message id="Strings.kDiary_Author">
            <source>Author</source>
            <translation>Verfasser</translation>
        </message>
        <message id="Strings.kDiary_AuthorHelp">
            <source>Please insert the author into the field.</source>
            <translation>Bitte tragen Sie den Verfasser in das Feld ein.</translation>
        </message>
        <message id="Strings.kDiary_Date">
            <source>Date</source>
            <translation>Datum</translation>
        </message>
        <message id="Strings.kDiary_DateHelp">
            <source>Please insert the date into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Datum in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kDiary_Entry">
            <source>Entry</source>
            <translation>Eintrag</translation>
        </message>
        <message id="Strings.kDiary_EntryHelp">
            <source>Please insert the diary entry into the field.</source>
            <translation>Bitte tragen Sie den Tagebucheintrag in das Feld ein.</translation>
        </message>
    </context>
</TS>
