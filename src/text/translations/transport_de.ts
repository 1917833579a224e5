<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPet_TransponderCheckError">
            <source>Transponder number invalid 
The format of the entered transponder number does not correspond to the specifications (15-digit number key, no letters or special characters), please check your entry!</source>
            <translation>Transpondernummer ungültig 
Das Format der eingegebenen Transpondernummer entspricht nicht den Vorgaben (15-stellige Ziffernfolge, keine Buchstaben oder Sonderzeichen). Bitte prüfen Sie Ihre Eingabe!</translation>
        </message>
        <message id="Strings.kPet_TransponderCheckHelp">
            <source>Tests if the registered transponder number is registered with TASSO e.V.</source>
            <translation>Prüft, ob die eingetragene Transpondernummer bei TASSO e.V. registriert ist.</translation>
        </message>
        <message id="Strings.kPet_TransponderCheckNo">
            <source>Transponder number not yet registered

The verified transponder number is not yet registered with TASSO e.V.</source>
            <translation>Transpondernummer noch nicht registriert

Die geprüfte Transpondernummer ist bei TASSO e.V. noch nicht registriert.</translation>
        </message>
        <message id="Strings.kPet_TransponderCheckProblem">
            <source>Request failed

A connection to the web server could not be established for verification or the web server returned an error message. Please try again later.</source>
            <translation>Abfrage fehlgeschlagen

Für die Prüfung konnte keine Verbindung zum Webserver hergestellt werden, oder der Webserver hat eine Fehlermeldung zurückgegeben. Bitte versuchen Sie es später noch einmal.</translation>
        </message>
        <message id="Strings.kPet_TransponderCheckYes">
            <source>Transponder number is registered

The verified transponder number is already registered with TASSO e.V.</source>
            <translation>Transpondernummer ist registriert

Die geprüfte Transpondernummer ist bei TASSO e.V. bereits registriert.</translation>
        </message>
        <message id="Strings.kPet_TransportBox">
            <source>Transport</source>
            <translation>Transport</translation>
        </message>
        <message id="Strings.kPet_TransportDay">
            <source>Date</source>
            <translation>Datum</translation>
        </message>
        <message id="Strings.kPet_TransportDayHelp">
            <source>Please insert the date of transport into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Datum des Transports in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_TransportKind">
            <source>Kind of transport</source>
            <translation>Transportart</translation>
        </message>
        <message id="Strings.kPet_TransportKindHelp">
            <source>Please insert the kind of transport into the field.</source>
            <translation>Bitte wählen Sie die Art des Transports aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_TransportNumber">
            <source>Transport no.</source>
            <translation>Transport-Nr.</translation>
        </message>
        <message id="Strings.kPet_TransportNumberHelp">
            <source>Please insert the number of transport into the field.</source>
            <translation>Bitte tragen Sie die Transportnummer in das Feld ein.</translation>
        </message>
        <message id="Strings.kPet_TransportPeopleID">
            <source>ID Transporter</source>
            <translation>ID Transporteur</translation>
        </message>
        <message id="Strings.kPet_TransportPlace">
            <source>Place</source>
            <translation>Ort</translation>
        </message>
        <message id="Strings.kPet_TransportPlaceHelp">
            <source>Please insert the place of transport into the field.</source>
            <translation>Bitte tragen Sie den Ort des Transports in das Feld ein.</translation>
        </message>
        <message id="Strings.kPet_URLHelp">
            <source>Please enter the complete address of the pet's website in this field, including "https: //"</source>
            <translation>Bitte tragen Sie die vollständige Adresse der Webseite des Tieres in dieses Feld ein, einschließlich „https://“.</translation>
        </message>
        <message id="Strings.kPet_Vacc">
            <source>Vaccination</source>
            <translation>Impfung</translation>
        </message>
        <message id="Strings.kPet_VaccHelp">
            <source>List of vaccinations of the animal. Double-click to view and edit a vaccine.</source>
            <translation>Liste der Impfungen des Tieres. Doppelklicken Sie, um eine Impfung anzusehen und zu bearbeiten.</translation>
        </message>
        <message id="Strings.kPet_VaccinationBox">
            <source>Vaccinations</source>
            <translation>Impfungen</translation>
        </message>
        <message id="Strings.kPet_Weight">
            <source>Weight</source>
            <translation>Gewicht</translation>
        </message>
        <message id="Strings.kPet_WeightHelp">
            <source>Please insert the weight of the animal into this field.</source>
            <translation>Bitte tragen Sie das Gewicht des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_TransponderCheckNotSetUp">
            <source>Chip check not set up

This installation names no address for the online check of chip numbers. Please ask whoever looks after Pawtrail here to fill in the settings TransponderCheckHost and TransponderCheckRef.</source>
            <translation>Chip-Prüfung nicht eingerichtet

Für diese Installation ist keine Adresse für die Online-Prüfung von Chipnummern angegeben. Bitte wenden Sie sich an die Person, die Pawtrail hier betreut: Die Einstellungen TransponderCheckHost und TransponderCheckRef müssen ausgefüllt werden.</translation>
        </message>
    </context>
</TS>
