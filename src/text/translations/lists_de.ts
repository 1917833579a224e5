<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kList_Fur">
            <source>Short
Medium
Long
-
Without
-
Unknown</source>
            <translation>Kurz
Mittel
Lang
-
Ohne
-
Unbekannt</translation>
        </message>
        <message id="Strings.kList_Sex">
            <source>Male
Female
-
Unknown</source>
            <translation>Männlich
Weiblich
-
Unbekannt</translation>
        </message>
        <message id="Strings.kList_Neutered">
            <source>Neutered
Not Neutered
-
Unknown</source>
            <translation>Kastriert
Nicht kastriert
-
Unbekannt</translation>
        </message>
        <message id="Strings.kList_Open">
            <source>
-
Open</source>
            <translation>
-
Offen</translation>
        </message>
        <message id="Strings.kList_Rehome">
            <source>Cleared
Prepared
-
Blocked</source>
            <translation>Freigegeben
In Vorbereitung
-
Gesperrt</translation>
        </message>
        <message id="Strings.kList_Result">
            <source>No check neccessary
-
Pending
In Progress
-
No complaint
Action necessary</source>
            <translation>Keine Kontrolle notwendig
-
Ausstehend
In Bearbeitung
-
Ohne Beanstandung
Handlungsbedarf</translation>
        </message>
        <message id="Strings.kList_Genre">
            <source>Dog
Cat
-
Rodents
-
Bird
Goat</source>
            <translation>Hund
Katze
-
Nager
-
Vogel
Ziege</translation>
        </message>
        <message id="Strings.kList_Housing">
            <source>Flat
House
Garden
Kennel
Aviary
Barn
-
Unknown</source>
            <translation>Wohnung
Haus
Garten
Zwinger
Voliere
Stall
-
Unbekannt</translation>
        </message>
        <message id="Strings.kList_IntakeKind">
            <source>Handing in from private
Fund animals
Takeover from rescue
Takeover from pound
-
Confiscation
-
Pension</source>
            <translation>Abgabe von Privat
Fundtier
Übernahme von TSV
Übernahme von Tierheim
-
Beschlagnahmung
-
Pension</translation>
        </message>
        <message id="Strings.kList_RehomeKind">
            <source>Adoption
Return to holder
Return to authority
-
Handover to organisation
Release on site
Reintroduction</source>
            <translation>Vermittlung
Rückgabe an Halter
Rückgabe an Behörde
-
Übergabe an Organisation
Freilassung vor Ort
Auswilderung</translation>
        </message>
        <message id="Strings.kDog">
            <source>Dog</source>
            <translation>Hund</translation>
        </message>
        <message id="Strings.kCat">
            <source>Cat</source>
            <translation>Katze</translation>
        </message>
        <message id="Strings.kRodant">
            <source>Rodent</source>
            <translation>Nager</translation>
        </message>
        <message id="Strings.kBird">
            <source>Bird</source>
            <translation>Vogel</translation>
        </message>
        <message id="Strings.kReptile">
            <source>Reptil</source>
            <translation>Reptil</translation>
        </message>
        <message id="Strings.kPrefs_ValueLists">
            <source>Valuelists</source>
            <translation>Wertelisten</translation>
        </message>
        <message id="Strings.kValue">
            <source>Value</source>
            <translation>Wert</translation>
        </message>
        <message id="Strings.kValue_Help">
            <source>Please enter the desired value.</source>
            <translation>Bitte geben Sie den gewünschten Wert ein.</translation>
        </message>
    </context>
</TS>
