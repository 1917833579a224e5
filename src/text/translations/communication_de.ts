<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kLB_MinusHelp">
            <source>Deletes the selected record from the list.</source>
            <translation>Löscht den ausgewählten Datensatz aus der Liste.</translation>
        </message>
        <message id="Strings.kLB_PlusHelp">
            <source>Creates a new record in the list.</source>
            <translation>Legt einen neuen Datensatz in der Liste an.</translation>
        </message>
        <message id="Strings.kError_PeopleZIP">
            <source>Please enter the ZIP code for the address of the person.</source>
            <translation>Bitte geben Sie die Postleitzahl der Anschrift der Person ein.</translation>
        </message>
        <message id="Strings.kError_PeopleCity">
            <source>Please enter the city for the person.</source>
            <translation>Bitte geben Sie den Ort der Person ein.</translation>
        </message>
        <message id="Strings.kError_PeopleLastName">
            <source>Please enter the last name of the person.</source>
            <translation>Bitte geben Sie den Nachnamen der Person ein.</translation>
        </message>
        <message id="Strings.kError_PeopleStatus">
            <source>Please select the status of the person from the list.</source>
            <translation>Bitte wählen Sie den Status der Person aus der Liste aus.</translation>
        </message>
        <message id="Strings.kError_PeopleStreet">
            <source>Please enter the address (street and house number) of the person.</source>
            <translation>Bitte geben Sie die Anschrift (Straße und Hausnummer) der Person ein.</translation>
        </message>
        <message id="Strings.kCom_Phone">
            <source>Phone</source>
            <translation>Telefon</translation>
        </message>
        <message id="Strings.kCom_eMail">
            <source>eMail</source>
            <translation>eMail</translation>
        </message>
        <message id="Strings.kCom_Kind">
            <source>Kind of communication</source>
            <translation>Art der Kommunikation</translation>
        </message>
        <message id="Strings.kCom_KindHelp">
            <source>Please enter the kind of communication into this field.</source>
            <translation>Bitte wählen Sie hier die Art der Kommunikation aus.</translation>
        </message>
        <message id="Strings.kCom_Mobil">
            <source>Mobile</source>
            <translation>Mobil</translation>
        </message>
        <message id="Strings.kCom_Number">
            <source>Communication no.</source>
            <translation>Nummer/Adresse</translation>
        </message>
        <message id="Strings.kCom_NumberHelp">
            <source>Please enter the communication no. into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Nummer oder Adresse ein.</translation>
        </message>
        <message id="Strings.kCancelHelp">
            <source>Cancels the current changes.</source>
            <translation>Verwirft die aktuellen Änderungen.</translation>
        </message>
        <message id="Strings.kCommunication_Help">
            <source>List of communication infos for this person.</source>
            <translation>Liste der Kommunikationsangaben dieser Person.</translation>
        </message>
        <message id="Strings.kCommunication">
            <source>Communication</source>
            <translation>Kommunikation</translation>
        </message>
        <message id="Strings.kRecord_New">
            <source>New, not yet saved record.</source>
            <translation>Neuer, noch nicht gespeicherter Datensatz.</translation>
        </message>
        <message id="Strings.kRecord_Unsaved">
            <source>Unsaved changes to the record.</source>
            <translation>Nicht gespeicherte Änderungen am Datensatz.</translation>
        </message>
        <message id="Strings.kRecord_Saved">
            <source>All changes to the record are saved.</source>
            <translation>Alle Änderungen am Datensatz sind gespeichert.</translation>
        </message>
    </context>
</TS>
