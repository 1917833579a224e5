<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kContact">
            <source>establish contact</source>
            <translation>Kontakt aufnehmen</translation>
        </message>
        <message id="Strings.kPeople_Contact">
            <source>Contact persons</source>
            <translation>Kontaktpersonen</translation>
        </message>
        <message id="Strings.kPeople_Pet">
            <source>Animals to person</source>
            <translation>Tiere der Person</translation>
        </message>
        <message id="Strings.kPet">
            <source>Pets</source>
            <translation>Tiere</translation>
        </message>
        <message id="Strings.kPet_Age">
            <source>Age</source>
            <translation>Alter</translation>
        </message>
        <message id="Strings.kPet_AgentFind">
            <source>Find agent</source>
            <translation>Vermittler suchen</translation>
        </message>
        <message id="Strings.kPet_AgentFindHelp">
            <source>Opens the search dialog for people, in which you can select the person who is responsible for this animal.</source>
            <translation>Öffnet die Personensuche, in der Sie die Person auswählen können, die für dieses Tier zuständig ist.</translation>
        </message>
        <message id="Strings.kPet_Behavior">
            <source>Behavior</source>
            <translation>Verhalten</translation>
        </message>
        <message id="Strings.kPet_BehaviorHelp">
            <source>Please insert the behavior of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld das Verhalten des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_BreedFieldHelp">
            <source>Please enter the breed into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Rasse ein.</translation>
        </message>
        <message id="Strings.kPet_BrowserHelp">
            <source>Opens the website listed in the adjacent field.</source>
            <translation>Öffnet die im Feld daneben angegebene Internetseite.</translation>
        </message>
        <message id="Strings.kPet_Characteristics">
            <source>Characteristics</source>
            <translation>Eigenschaften</translation>
        </message>
        <message id="Strings.kPet_CharacteristicsBox">
            <source>Characteristics</source>
            <translation>Eigenschaften</translation>
        </message>
        <message id="Strings.kPet_CharacteristicsHelp">
            <source>Please insert the characteristics of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Eigenschaften des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_Colour">
            <source>Color</source>
            <translation>Farbe</translation>
        </message>
        <message id="Strings.kPet_ColourHelp">
            <source>Please type the fur color of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Fellfarbe des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_Cross">
            <source>Cross</source>
            <translation>Mischling</translation>
        </message>
        <message id="Strings.kPet_CrossHelp">
            <source>Activate, to mark animal as cross breed</source>
            <translation>Aktivieren, um das Tier als Mischling zu kennzeichnen</translation>
        </message>
        <message id="Strings.kPet_DateBox">
            <source>Birthinfos</source>
            <translation>Lebensdaten</translation>
        </message>
        <message id="Strings.kPet_DeathReason">
            <source>Reason of Death</source>
            <translation>Todesursache</translation>
        </message>
        <message id="Strings.kPet_DeathReasonHelp">
            <source>Please insert the reason of death of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Todesursache des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_Description">
            <source>Description</source>
            <translation>Beschreibung</translation>
        </message>
        <message id="Strings.kPet_DescriptionHelp">
            <source>Please insert the description of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Beschreibung des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_DOB">
            <source>Day of birth</source>
            <translation>Geburtsdatum</translation>
        </message>
        <message id="Strings.kPet_DOBHelp">
            <source>Please insert the day of birth of the animal into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte geben Sie in dieses Feld das Geburtsdatum des Tieres ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_DOD">
            <source>Day of death</source>
            <translation>Todesdatum</translation>
        </message>
        <message id="Strings.kPet_DODHelp">
            <source>Please insert the day of death of the animal into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte geben Sie in dieses Feld das Todesdatum des Tieres ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_DOR">
            <source>Registered on</source>
            <translation>Registriert am</translation>
        </message>
        <message id="Strings.kPet_DORHelp">
            <source>Please insert the day of registration of the animal into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte geben Sie in dieses Feld das Datum der Registrierung des Tieres ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_Fur">
            <source>Fur</source>
            <translation>Fell</translation>
        </message>
        <message id="Strings.kPet_FurHelp">
            <source>Please choose the length of fur from the list.</source>
            <translation>Bitte wählen Sie die Felllänge aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_GenreHelp">
            <source>Please choose the type of the animal from the list.</source>
            <translation>Bitte wählen Sie die Tierart aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_Housing">
            <source>Housing</source>
            <translation>Haltung</translation>
        </message>
        <message id="Strings.kPet_HousingHelp">
            <source>Please choose the kind of housing from the list.</source>
            <translation>Bitte wählen Sie die Art der Haltung aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_ID">
            <source>Inventory no.</source>
            <translation>Tier-Nr.</translation>
        </message>
        <message id="Strings.kPet_InfoBox">
            <source>Infos about animal</source>
            <translation>Angaben zum Tier</translation>
        </message>
        <message id="Strings.kPet_Intake">
            <source>Intake of an animal</source>
            <translation>Art der Aufnahme</translation>
        </message>
        <message id="Strings.kPet_IntakeBox">
            <source>Intake</source>
            <translation>Aufnahme</translation>
        </message>
        <message id="Strings.kPet_IntakeDay">
            <source>Day of intake</source>
            <translation>Aufnahmedatum</translation>
        </message>
        <message id="Strings.kPet_IntakeDayHelp">
            <source>Please insert the intake date into the field. Format: DD/MM/YYYY</source>
            <translation>Bitte geben Sie in dieses Feld das Aufnahmedatum ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPet_IntakeFrom">
            <source>Intake</source>
            <translation>Aufnahme</translation>
        </message>
        <message id="Strings.kPet_IntakeReason">
            <source>Reason of intake</source>
            <translation>Aufnahmegrund</translation>
        </message>
        <message id="Strings.kPet_IntakeReasonHelp">
            <source>Please insert the reason for the intake into the field.</source>
            <translation>Bitte geben Sie in dieses Feld den Grund der Aufnahme ein.</translation>
        </message>
        <message id="Strings.kPet_IntakeShort">
            <source>Intake</source>
            <translation>Aufnahme</translation>
        </message>
        <message id="Strings.kPet_LabelFrom">
            <source>Pet received from</source>
            <translation>Tier erhalten von</translation>
        </message>
        <message id="Strings.kPet_LabelTo">
            <source>Pet passed to</source>
            <translation>Tier vermittelt an</translation>
        </message>
        <message id="Strings.kPet_MarkBox">
            <source>Identification</source>
            <translation>Kennzeichnung</translation>
        </message>
        <message id="Strings.kPet_Marks">
            <source>Marks</source>
            <translation>Merkmale</translation>
        </message>
        <message id="Strings.kPet_MarksHelp">
            <source>Please insert the special marks of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die besonderen Merkmale des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_Medic">
            <source>Medicine</source>
            <translation>Medikament</translation>
        </message>
        <message id="Strings.kPet_Medication">
            <source>Medication</source>
            <translation>Medikament</translation>
        </message>
        <message id="Strings.kPet_MedicationBox">
            <source>Medication</source>
            <translation>Medikationen</translation>
        </message>
        <message id="Strings.kPet_MedicHelp">
            <source>List of medicine of the animal. Double-click to view and edit a medication.</source>
            <translation>Liste der Medikationen des Tieres. Doppelklick zum Ansehen und Bearbeiten einer Medikation.</translation>
        </message>
        <message id="Strings.kPet_Name">
            <source>Name of pet</source>
            <translation>Name des Tieres</translation>
        </message>
        <message id="Strings.kPet_NameHelp">
            <source>Please type the name of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Namen des Tieres ein.</translation>
        </message>
        <message id="Strings.kPet_Neutered">
            <source>Neutered</source>
            <translation>Kastriert</translation>
        </message>
        <message id="Strings.kPet_NeuteredHelp">
            <source>Please choose from the list, if animal is neutered.</source>
            <translation>Bitte wählen Sie aus der Liste, ob das Tier kastriert ist.</translation>
        </message>
        <message id="Strings.kPet_State">
            <source>State</source>
            <translation>Status</translation>
        </message>
        <message id="Strings.kPet_StateHelp">
            <source>Please choose the current state of the animal from the list.</source>
            <translation>Bitte wählen Sie den aktuellen Status des Tieres aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPet_Transponder">
            <source>Chip-No.</source>
            <translation>Chip-Nr.</translation>
        </message>
        <message id="Strings.kPet_TransponderHelp">
            <source>Please enter the transponder no. (chip no.) of the animal into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Transpondernummer (Chipnummer) des Tieres ein.</translation>
        </message>
        <message id="Strings.kSearchField_Help">
            <source>First select the search area using the context menu and then enter the search term. The search is carried out directly after each change.</source>
            <translation>Wählen Sie zuerst über das Kontextmenü den Suchbereich und geben Sie dann den Suchbegriff ein. Die Suche startet sofort nach jeder Änderung.</translation>
        </message>
    </context>
</TS>
