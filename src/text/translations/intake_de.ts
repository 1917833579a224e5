<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPet_NoteBox">
            <source>Notes and webpage</source>
            <translation>Notizen und Webseite</translation>
        </message>
        <message id="Strings.kPet_NoteHelp">
            <source>For your internal notes.</source>
            <translation>Für Ihre internen Notizen.</translation>
        </message>
        <message id="Strings.kPet_Number">
            <source>Number</source>
            <translation>Nummer</translation>
        </message>
        <message id="Strings.kPet_Particularity">
            <source>Particularity</source>
            <translation>Besonderheiten</translation>
        </message>
        <message id="Strings.kPet_ParticularityBox">
            <source>Particularity</source>
            <translation>Besonderheiten</translation>
        </message>
        <message id="Strings.kPet_ParticularityHelp">
            <source>Please insert the particularity of the animal into this field.</source>
            <translation>Bitte tragen Sie die Besonderheiten des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_Passport">
            <source>Passport-No.</source>
            <translation>Heimtierausweis-Nr.</translation>
        </message>
        <message id="Strings.kPet_PassportHelp">
            <source>Please enter the passport no. of the animal into this field.</source>
            <translation>Bitte tragen Sie die Nummer des Heimtierausweises in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_PicHelp">
            <source>Drag a picture of the pet to this field.</source>
            <translation>Ziehen Sie ein Bild des Tieres auf dieses Feld.</translation>
        </message>
        <message id="Strings.kPet_Picture">
            <source>Picture</source>
            <translation>Bild</translation>
        </message>
        <message id="Strings.kPet_PictureName">
            <source>Picture name</source>
            <translation>Bildname</translation>
        </message>
        <message id="Strings.kPet_PicturePath">
            <source>File path</source>
            <translation>Dateipfad</translation>
        </message>
        <message id="Strings.kPet_PlaceofBirth">
            <source>Place of birth</source>
            <translation>Geburtsort</translation>
        </message>
        <message id="Strings.kPet_PlaceofBirthHelp">
            <source>Please insert the place of birth of the animal into this field.</source>
            <translation>Bitte tragen Sie den Geburtsort des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_RecheckDay">
            <source>Date Recheck</source>
            <translation>Datum Nachkontrolle</translation>
        </message>
        <message id="Strings.kPet_RecheckDayHelp">
            <source>Please insert the day of rechecking into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte tragen Sie das Datum der Nachkontrolle in dieses Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_RecheckOpenHelp">
            <source>Please choose the state of the recheck from the list.</source>
            <translation>Bitte wählen Sie den Stand der Nachkontrolle aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_RecheckPerson">
            <source>Person Recheck</source>
            <translation>Nachkontrolle durch</translation>
        </message>
        <message id="Strings.kPet_RecheckPersonHelp">
            <source>Please insert the name of rechecking person into this field.</source>
            <translation>Bitte tragen Sie den Namen der Person, die die Nachkontrolle durchführt, in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_RecheckResult">
            <source>Result recheck</source>
            <translation>Ergebnis Nachkontrolle</translation>
        </message>
        <message id="Strings.kPet_RecheckResultHelp">
            <source>Please choose the result of the recheck from the list.</source>
            <translation>Bitte wählen Sie das Ergebnis der Nachkontrolle aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_Register">
            <source>Register</source>
            <translation>Registrieren</translation>
        </message>
        <message id="Strings.kPet_RegisterBox">
            <source>Pet registry</source>
            <translation>Registrierung</translation>
        </message>
        <message id="Strings.kPet_RegisterHelp">
            <source>Opens the website of your preferred animal registry for registration of the animal.</source>
            <translation>Öffnet die Webseite des gewählten Tierregisters, um das Tier dort zu registrieren.</translation>
        </message>
        <message id="Strings.kPet_Registry">
            <source>Pet registry</source>
            <translation>Tierregister</translation>
        </message>
        <message id="Strings.kPet_Rehome">
            <source>Rehoming</source>
            <translation>Vermittlungsstatus</translation>
        </message>
        <message id="Strings.kPet_RehomeBox">
            <source>Rehome</source>
            <translation>Vermittlung</translation>
        </message>
        <message id="Strings.kPet_RehomeDay">
            <source>Rehome date</source>
            <translation>Vermittlungsdatum</translation>
        </message>
        <message id="Strings.kPet_RehomeDayHelp">
            <source>Please insert the date of rehoming into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Datum der Vermittlung in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_RehomeFrom">
            <source>Handing in</source>
            <translation>Vermittlung</translation>
        </message>
        <message id="Strings.kPet_RehomeHelp">
            <source>Please choose the current rehoming state of the animal from the list.</source>
            <translation>Bitte wählen Sie den aktuellen Vermittlungsstatus des Tieres aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_RehomeNote">
            <source>Rehome note</source>
            <translation>Vermittlungsnotiz</translation>
        </message>
        <message id="Strings.kPet_RehomeNoteHelp">
            <source>Please insert your notes for rehoming into the field.</source>
            <translation>Bitte tragen Sie Ihre Notizen zur Vermittlung in das Feld ein.</translation>
        </message>
        <message id="Strings.kPet_Ring">
            <source>Ring-No.</source>
            <translation>Ring-Nr.</translation>
        </message>
        <message id="Strings.kPet_RingHelp">
            <source>Please enter the ring no. of the animal into this field.</source>
            <translation>Bitte tragen Sie die Ringnummer des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_Sex">
            <source>Sex</source>
            <translation>Geschlecht</translation>
        </message>
        <message id="Strings.kPet_SexHelp">
            <source>Please choose the sex from the list.</source>
            <translation>Bitte wählen Sie das Geschlecht aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_Size">
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message id="Strings.kPet_SizeHelp">
            <source>Please insert the size of the animal into this field.</source>
            <translation>Bitte tragen Sie die Größe des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_SizeInfo">
            <source>in cm</source>
            <translation>in cm</translation>
        </message>
        <message id="Strings.kPet_StateBox">
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message id="Strings.kPet_Tattoo">
            <source>Tattoo-No.</source>
            <translation>Tätowier-Nr.</translation>
        </message>
        <message id="Strings.kPet_TattooHelp">
            <source>Please enter the tattoo no. of the animal into this field.</source>
            <translation>Bitte tragen Sie die Tätowiernummer des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_TestHelp">
            <source>List of test of the animal. Double-click to view and edit a test.</source>
            <translation>Liste der Tests des Tieres. Doppelklicken Sie, um einen Test anzusehen und zu bearbeiten.</translation>
        </message>
        <message id="Strings.kPet_TestKind">
            <source>Test</source>
            <translation>Testart</translation>
        </message>
        <message id="Strings.kPet_TestResult">
            <source>Testresult</source>
            <translation>Testergebnis</translation>
        </message>
        <message id="Strings.kPet_Tolerance">
            <source>Tolerance</source>
            <translation>Verträglichkeit</translation>
        </message>
        <message id="Strings.kPet_ToleranceHelp">
            <source>Please insert the tolerance of the animal into this field.</source>
            <translation>Bitte tragen Sie die Verträglichkeit des Tieres in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kPet_Traces">
            <source>Traces-No.</source>
            <translation>TRACES-Nr.</translation>
        </message>
        <message id="Strings.kPet_TracesHelp">
            <source>Please enter the traces no. of the animal into this field.</source>
            <translation>Bitte tragen Sie die TRACES-Nummer des Tieres in dieses Feld ein.</translation>
        </message>
    </context>
</TS>
