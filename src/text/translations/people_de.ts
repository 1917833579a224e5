<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPeople_ZIPHelp">
            <source>Please insert the ZIP into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Postleitzahl ein.</translation>
        </message>
        <message id="Strings.kPeople">
            <source>People</source>
            <translation>Personen</translation>
        </message>
        <message id="Strings.kPeople_BirthName">
            <source>Birth name</source>
            <translation>Geburtsname</translation>
        </message>
        <message id="Strings.kPeople_BirthNameHelp">
            <source>Please insert the birth name into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Geburtsnamen ein.</translation>
        </message>
        <message id="Strings.kPeople_City">
            <source>City</source>
            <translation>Ort</translation>
        </message>
        <message id="Strings.kPeople_CityHelp">
            <source>Please insert the city into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Ort ein.</translation>
        </message>
        <message id="Strings.kPeople_Country">
            <source>Country</source>
            <translation>Land</translation>
        </message>
        <message id="Strings.kPeople_CountryHelp">
            <source>Please choose the country from the list.</source>
            <translation>Bitte wählen Sie das Land aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPeople_Education">
            <source>Education</source>
            <translation>Ausbildung</translation>
        </message>
        <message id="Strings.kPeople_EducationHelp">
            <source>Please insert the education into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Ausbildung ein.</translation>
        </message>
        <message id="Strings.kPeople_eMail">
            <source>eMail</source>
            <translation>E-Mail</translation>
        </message>
        <message id="Strings.kPeople_FirstName">
            <source>Firstname</source>
            <translation>Vorname</translation>
        </message>
        <message id="Strings.kPeople_FirstNameHelp">
            <source>Please insert the first name into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Vornamen ein.</translation>
        </message>
        <message id="Strings.kPeople_IdentityCard">
            <source>Identity card</source>
            <translation>Personalausweis</translation>
        </message>
        <message id="Strings.kPeople_IdentityCardHelp">
            <source>Please insert the number of the identity card into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Nummer des Personalausweises ein.</translation>
        </message>
        <message id="Strings.kPeople_Infos">
            <source>Infos</source>
            <translation>Infos</translation>
        </message>
        <message id="Strings.kPeople_InfosHelp">
            <source>Please insert additional infos into this field.</source>
            <translation>Bitte geben Sie hier an, ob die Person zusätzliche Infos erhält.</translation>
        </message>
        <message id="Strings.kPeople_Job">
            <source>Job</source>
            <translation>Beruf</translation>
        </message>
        <message id="Strings.kPeople_JobHelp">
            <source>Please insert the job into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Beruf ein.</translation>
        </message>
        <message id="Strings.kPeople_LastName">
            <source>Lastname</source>
            <translation>Nachname</translation>
        </message>
        <message id="Strings.kPeople_LastNameHelp">
            <source>Please insert the last name into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Nachnamen ein.</translation>
        </message>
        <message id="Strings.kPeople_MartialStatus">
            <source>Martial status</source>
            <translation>Familienstand</translation>
        </message>
        <message id="Strings.kPeople_MartialStatusHelp">
            <source>Please insert the marital status into this field.</source>
            <translation>Bitte wählen Sie den Familienstand aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPeople_Name">
            <source>Name of person</source>
            <translation>Name der Person</translation>
        </message>
        <message id="Strings.kPeople_Note">
            <source>Notes</source>
            <translation>Notizen</translation>
        </message>
        <message id="Strings.kPeople_NoteHelp">
            <source>Please insert your notes into this field.</source>
            <translation>Bitte geben Sie in dieses Feld Ihre Notizen ein.</translation>
        </message>
        <message id="Strings.kPeople_PlaceofBirth">
            <source>Place of birth</source>
            <translation>Geburtsort</translation>
        </message>
        <message id="Strings.kPeople_PlaceofBirthHelp">
            <source>Please insert the place of birth into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Geburtsort ein.</translation>
        </message>
        <message id="Strings.kPeople_Salutation">
            <source>Salutation</source>
            <translation>Anrede</translation>
        </message>
        <message id="Strings.kPeople_SalutationHelp">
            <source>Please choose the salutation from the list.</source>
            <translation>Bitte wählen Sie die Anrede aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPeople_Status">
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message id="Strings.kPeople_StatusHelp">
            <source>Please choose the status of the person from this list.</source>
            <translation>Bitte wählen Sie den Status der Person aus dieser Liste aus.</translation>
        </message>
        <message id="Strings.kPeople_Street">
            <source>Street</source>
            <translation>Straße</translation>
        </message>
        <message id="Strings.kPeople_StreetHelp">
            <source>Please insert the street into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Straße ein.</translation>
        </message>
        <message id="Strings.kPeople_Title">
            <source>Title</source>
            <translation>Titel</translation>
        </message>
        <message id="Strings.kPeople_TitleHelp">
            <source>Please choose the title from the list.</source>
            <translation>Bitte wählen Sie den Titel aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPeople_ZIP">
            <source>ZIP</source>
            <translation>PLZ</translation>
        </message>
        <message id="Strings.kPeople_Address">
            <source>Address</source>
            <translation>Anschrift</translation>
        </message>
        <message id="Strings.kPeople_InfosCaption">
            <source>receives newsletter</source>
            <translation>erhält Newsletter</translation>
        </message>
        <message id="Strings.kNumber">
            <source>No.</source>
            <translation>Nr.</translation>
        </message>
        <message id="Strings.kKind">
            <source>Kind</source>
            <translation>Art</translation>
        </message>
        <message id="Strings.kPeople_InfoTitle">
            <source>Additional infos</source>
            <translation>Zusätzliche Infos</translation>
        </message>
        <message id="Strings.kPeople_CommunicationTitle">
            <source>Communication</source>
            <translation>Kommunikation</translation>
        </message>
        <message id="Strings.kPeople_NoteTitle">
            <source>Notes</source>
            <translation>Notizen</translation>
        </message>
        <message id="Strings.kPeople_Kind">
            <source>Kind</source>
            <translation>Art</translation>
        </message>
        <message id="Strings.kPeople_DOBHelp">
            <source>Please insert the day of birth of the person into this field. Format: DD.MM.YYYY</source>
            <translation>Bitte geben Sie in dieses Feld das Geburtsdatum der Person ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kPeople_DOB">
            <source>Day of birth</source>
            <translation>Geburtsdatum</translation>
        </message>
        <message id="Strings.kList_Title">
            <source>Dipl.-Betriebswirt
Dipl.-Des.
Dipl.-Ing.
Dipl.-Ing. (FH)
Dipl.-Kfm.
Dipl.-Psych.
Dipl.-Wi.-Ing.
-
Dr.
Dr. agr.
Dr. disc.pol.
Dr. forest.
Dr. habil.
Dr. h.c.
Dr. Ing.
Dr. jur.
Dr. med.
Dr. oec.
Dr. paed.
Dr. pharm.
Dr. phil.
Dr. theol.
-
Prof.
Prof. Dr.
Prof. Dr.-Ing.
-
Ing.
Magister
Rechtsanwalt
Steuerberater</source>
            <translation>Dipl.-Betriebswirt
Dipl.-Des.
Dipl.-Ing.
Dipl.-Ing. (FH)
Dipl.-Kfm.
Dipl.-Psych.
Dipl.-Wi.-Ing.
-
Dr.
Dr. agr.
Dr. disc.pol.
Dr. forest.
Dr. habil.
Dr. h.c.
Dr. Ing.
Dr. jur.
Dr. med.
Dr. oec.
Dr. paed.
Dr. pharm.
Dr. phil.
Dr. theol.
-
Prof.
Prof. Dr.
Prof. Dr.-Ing.
-
Ing.
Magister
Rechtsanwalt
Steuerberater</translation>
        </message>
        <message id="Strings.kList_Salutation">
            <source>Mr.
Mrs.
-
Family
-
Firm
-

</source>
            <translation>Herr
Frau
-
Familie
-
Firma
-

</translation>
        </message>
        <message id="Strings.kList_MartialStatus">
            <source>Single
Married
Separated
Divorced
Widowed
-
Unknown</source>
            <translation>Ledig
Verheiratet
Getrennt lebend
Geschieden
Verwitwet
-
Unbekannt</translation>
        </message>
        <message id="Strings.kPeople_MaritalStatusCaption">
            <source>Marital status</source>
            <translation>Familienstand</translation>
        </message>
    </context>
</TS>
