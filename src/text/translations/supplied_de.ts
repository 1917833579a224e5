<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kFilter_Pet">
            <source>Filter pets</source>
            <translation>Tiere filtern</translation>
        </message>
        <message id="Strings.kFilter_People">
            <source>Filter people</source>
            <translation>Personen filtern</translation>
        </message>
        <message id="Strings.kFinance_SearchHelp">
            <source>Type a search term: the list shows the matching rows as you type.</source>
            <translation>Geben Sie einen Suchbegriff ein: Die Liste zeigt schon während der Eingabe die passenden Einträge.</translation>
        </message>
        <message id="Strings.kSave_Help">
            <source>Saves the changes to this person in the database.</source>
            <translation>Speichert die Änderungen an dieser Person in der Datenbank.</translation>
        </message>
        <message id="Strings.kCancel_Help">
            <source>Discards the unsaved changes to this person.</source>
            <translation>Verwirft die nicht gespeicherten Änderungen an dieser Person.</translation>
        </message>
        <message id="Strings.kPrefs_NumberHelp">
            <source>Please choose the scheme for new animal numbers from the list.</source>
            <translation>Bitte wählen Sie das Schema für neue Tiernummern aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_RegistryHelp">
            <source>Please choose the pet registry of this animal from the list.</source>
            <translation>Bitte wählen Sie das Tierregister dieses Tieres aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPrintHelp">
            <source>Prints this list.</source>
            <translation>Druckt diese Liste.</translation>
        </message>
        <message id="Strings.kSelect_Year">
            <source>Please choose the year of the list.</source>
            <translation>Bitte wählen Sie das Jahr der Liste aus.</translation>
        </message>
        <message id="Strings.kDeleteHelp">
            <source>Deletes this entry from the database.</source>
            <translation>Löscht diesen Eintrag aus der Datenbank.</translation>
        </message>
        <message id="Strings.kRegister">
            <source>Pet registration</source>
            <translation>Tierregistrierung</translation>
        </message>
        <message id="Strings.kID">
            <source>ID</source>
            <translation>ID</translation>
        </message>
        <message id="Strings.kList_State">
            <source>Shelter
Rehomed
Foster home
Kennels
Dead
Unknown</source>
            <translation>Tierheim
Vermittelt
Pflegestelle
Pension
Verstorben
Unbekannt</translation>
        </message>
        <message id="Strings.kList_Status">
            <source>VIP
Adoptant
Transferer
Finder
Owner
Donator
Sponsor
Helper
Donorchip
Veterinary
Employer
Craftsman
Press
Visitor celebration
Unknown
Member rescue
Others</source>
            <translation>VIP
Adoptant
Abgeber
Finder
Halter
Spender
Sponsor
Helfer
Patenschaft
Tierarzt
Mitarbeiter
Handwerker
Presse
Besucher Fest
Unbekannt
Mitglied TSV
Sonstiges</translation>
        </message>
        <message id="Strings.kList_Register">
            <source>TASSO
FindeFix
BackHomeClub
PetBase
NDG
Databank Honden</source>
            <translation>TASSO
FindeFix
IFTA
Animal-Data
Petcard
Anis
Amicus</translation>
        </message>
        <message id="Strings.kList_Transport">
            <source>Flight
Truck
Car
Unknown</source>
            <translation>Flug
LKW
PKW
Unbekannt</translation>
        </message>
    </context>
</TS>
