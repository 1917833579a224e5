<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPet_WeightInfo">
            <source>in kg</source>
            <translation>in kg</translation>
        </message>
        <message id="Strings.kPet_XPeopleName">
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message id="Strings.kPet_XPeopleStatus">
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message id="Strings.kError_PetBreed">
            <source>Please select the breed of the animal from the list.</source>
            <translation>Bitte wählen Sie die Rasse des Tieres aus der Liste aus.</translation>
        </message>
        <message id="Strings.kError_PetGenre">
            <source>Please select the genre of the animal from the list.</source>
            <translation>Bitte wählen Sie die Tierart aus der Liste aus.</translation>
        </message>
        <message id="Strings.kError_PetName">
            <source>Please enter the name of the pet.</source>
            <translation>Bitte geben Sie den Namen des Tieres ein.</translation>
        </message>
        <message id="Strings.kError_PetState">
            <source>Please select the current status of the animal from the list.</source>
            <translation>Bitte wählen Sie den aktuellen Status des Tieres aus der Liste aus.</translation>
        </message>
        <message id="Strings.kError_PetTransponder">
            <source>Please enter a 15-digit transponder number.</source>
            <translation>Bitte geben Sie eine 15-stellige Transpondernummer ein.</translation>
        </message>
        <message id="Strings.kMedication">
            <source>Medication</source>
            <translation>Medikation</translation>
        </message>
        <message id="Strings.kMedication_Costs">
            <source>Costs</source>
            <translation>Kosten</translation>
        </message>
        <message id="Strings.kMedication_CostsHelp">
            <source>Enter the cost of the medicine here.</source>
            <translation>Tragen Sie hier die Kosten des Medikaments ein.</translation>
        </message>
        <message id="Strings.kMedication_DateEndHelp">
            <source>Please enter the end date of the medication in the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Enddatum der Medikation in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kMedication_DateStartHelp">
            <source>Please enter the start date of the medication in the field. Format: DD/MM/YYYY</source>
            <translation>Bitte tragen Sie das Startdatum der Medikation in das Feld ein. Format: TT.MM.JJJJ</translation>
        </message>
        <message id="Strings.kMedication_Dosage">
            <source>Dosage</source>
            <translation>Dosierung</translation>
        </message>
        <message id="Strings.kMedication_DosageHelp">
            <source>Please enter the exact dosage of the medicine.</source>
            <translation>Bitte geben Sie die genaue Dosierung des Medikaments an.</translation>
        </message>
        <message id="Strings.kMedication_Help">
            <source>Please enter the medicine to be administered.</source>
            <translation>Bitte geben Sie das zu verabreichende Medikament ein.</translation>
        </message>
        <message id="Strings.kMedication_Latest">
            <source>Today's medication</source>
            <translation>Heutige Medikation</translation>
        </message>
        <message id="Strings.kMedication_Note">
            <source>Note</source>
            <translation>Notiz</translation>
        </message>
        <message id="Strings.kMedication_NoteHelp">
            <source>Enter here your notes on medication.</source>
            <translation>Tragen Sie hier Ihre Notizen zur Medikation ein.</translation>
        </message>
        <message id="Strings.kMedication_Permanent">
            <source>long-term medication</source>
            <translation>Dauermedikation</translation>
        </message>
        <message id="Strings.kMedication_PermanentHelp">
            <source>Activate to identify this medication as a permanent medication that will keep the animal permanently.</source>
            <translation>Aktivieren Sie diese Option, wenn das Tier dieses Medikament dauerhaft erhält (Dauermedikation ohne Enddatum).</translation>
        </message>
    </context>
</TS>
