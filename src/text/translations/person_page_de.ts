<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPeople_MapNoKey">
            <source>The map is not set up for this installation. The administrator can enter the map service's key in the installation settings (MapApiKey).</source>
            <translation>Die Karte ist für diese Installation nicht eingerichtet. Der Administrator kann den Schlüssel des Kartendienstes in den Installationseinstellungen eintragen (MapApiKey).</translation>
        </message>
        <message id="Strings.kContact_Self">
            <source>A person cannot be his or her own contact person.</source>
            <translation>Eine Person kann nicht ihre eigene Kontaktperson sein.</translation>
        </message>
        <message id="Strings.kContact_Duplicate">
            <source>This person is already a contact person of the person shown.</source>
            <translation>Diese Person ist bereits eine Kontaktperson der angezeigten Person.</translation>
        </message>
        <message id="Strings.kPeople_DOBUnreadable">
            <source>The stored day of birth "%1" is no date. It is kept until you enter a date.</source>
            <translation>Der gespeicherte Geburtstag „%1“ ist kein Datum. Er bleibt erhalten, bis Sie ein Datum eingeben.</translation>
        </message>
    </context>
</TS>
