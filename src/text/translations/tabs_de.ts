<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPeople_Tab0">
            <source>Person</source>
            <translation>Personendaten</translation>
        </message>
        <message id="Strings.kPeople_Tab1">
            <source>Contacts</source>
            <translation>Kontakte</translation>
        </message>
        <message id="Strings.kPeople_Tab2">
            <source>Pets</source>
            <translation>Tiere</translation>
        </message>
        <message id="Strings.kPeople_Tab3">
            <source>Map</source>
            <translation>Karte</translation>
        </message>
        <message id="Strings.kPet_Tab0">
            <source>Pet data</source>
            <translation>Tierdaten</translation>
        </message>
        <message id="Strings.kPet_Tab1">
            <source>Pictures</source>
            <translation>Bilder</translation>
        </message>
        <message id="Strings.kPet_Tab2">
            <source>Characteristics</source>
            <translation>Eigenschaften</translation>
        </message>
        <message id="Strings.kPet_Tab3">
            <source>Treatment</source>
            <translation>Behandlung</translation>
        </message>
        <message id="Strings.kPet_Tab4">
            <source>People</source>
            <translation>Personen</translation>
        </message>
        <message id="Strings.kPet_Tab5">
            <source>Diary</source>
            <translation>Tagebuch</translation>
        </message>
        <message id="Strings.kPet_Tab6">
            <source>Intake/Handing in</source>
            <translation>Aufnahme/Vermittlung</translation>
        </message>
        <message id="Strings.kPet_Tab7">
            <source>Description</source>
            <translation>Beschreibung</translation>
        </message>
        <message id="Strings.kOpen">
            <source>Open</source>
            <translation>Öffnen</translation>
        </message>
    </context>
</TS>
