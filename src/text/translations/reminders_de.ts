<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kReminder">
            <source>Reminder</source>
            <translation>Erinnerung</translation>
        </message>
        <message id="Strings.kReminder_To">
            <source>To</source>
            <translation>An</translation>
        </message>
        <message id="Strings.kReminder_ToHelp">
            <source>Display / input field for the name of the recipient.</source>
            <translation>Anzeige- / Eingabefeld für den Namen des Empfängers.</translation>
        </message>
        <message id="Strings.kReminder_UserFindHelp">
            <source>Opens the searchdialog for registered users.</source>
            <translation>Öffnet den Suchdialog für registrierte Benutzer.</translation>
        </message>
        <message id="Strings.kReminder_Datetime">
            <source>Date/time</source>
            <translation>Datum/Uhrzeit</translation>
        </message>
        <message id="Strings.kReminder_DateHelp">
            <source>Please enter the date of the reminder. On this day the reminder will be displayed again.</source>
            <translation>Bitte geben Sie das Datum der Erinnerung ein. An diesem Tag wird die Erinnerung wieder angezeigt.</translation>
        </message>
        <message id="Strings.kReminder_TimeHelp">
            <source>Please enter the time of reminder.</source>
            <translation>Bitte geben Sie die Uhrzeit der Erinnerung ein.</translation>
        </message>
        <message id="Strings.kReminder_Interval">
            <source>Interval</source>
            <translation>Intervall</translation>
        </message>
        <message id="Strings.kReminder_IntervalHelp">
            <source>Please select - if a repetition is desired - the interval for the repetition.</source>
            <translation>Bitte wählen Sie - falls eine Wiederholung gewünscht ist - das Intervall der Wiederholung aus.</translation>
        </message>
        <message id="Strings.kList_Interval">
            <source>
-
Daily
Weekly
Monthly
Quarterly
Yearly</source>
            <translation>
-
Täglich
Wöchentlich
Monatlich
Vierteljährlich
Jährlich</translation>
        </message>
        <message id="Strings.kReminder_Daily">
            <source>Daily</source>
            <translation>Täglich</translation>
        </message>
        <message id="Strings.kReminder_Weekly">
            <source>Weekly</source>
            <translation>Wöchentlich</translation>
        </message>
        <message id="Strings.kReminder_Monthly">
            <source>Monthly</source>
            <translation>Monatlich</translation>
        </message>
        <message id="Strings.kReminder_Quarterly">
            <source>Quarterly</source>
            <translation>Vierteljährlich</translation>
        </message>
        <message id="Strings.kReminder_CountHelp">
            <source>Please enter the number of repetitions for this reminder.</source>
            <translation>Bitte geben Sie die Anzahl der Wiederholungen dieser Erinnerung ein.</translation>
        </message>
        <message id="Strings.kReminder_Priority">
            <source>Priority</source>
            <translation>Priorität</translation>
        </message>
        <message id="Strings.kReminder_PriorityHelp">
            <source>Please select the priority for the reminder.</source>
            <translation>Bitte wählen Sie die Priorität der Erinnerung aus.</translation>
        </message>
        <message id="Strings.kList_Priority">
            <source>Very high
High
-
Normal
-
Low
Very low</source>
            <translation>Sehr hoch
Hoch
-
Normal
-
Niedrig
Sehr niedrig</translation>
        </message>
        <message id="Strings.kReminder_Description">
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message id="Strings.kReminder_DescriptionHelp">
            <source>Please enter your text for reminder in this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Text der Erinnerung ein.</translation>
        </message>
        <message id="Strings.kError_MessageTo">
            <source>You have to insert a receiver. Please check your entries!</source>
            <translation>Sie müssen einen Empfänger angeben. Bitte prüfen Sie Ihre Eingaben!</translation>
        </message>
        <message id="Strings.kError_ReminderDate">
            <source>Please enter the date of the reminder.</source>
            <translation>Bitte geben Sie das Datum der Erinnerung ein.</translation>
        </message>
        <message id="Strings.kName">
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message id="Strings.keMail">
            <source>eMail</source>
            <translation>E-Mail</translation>
        </message>
        <message id="Strings.kChoose">
            <source>Choose</source>
            <translation>Auswählen</translation>
        </message>
        <message id="Strings.kChooseHelp">
            <source>Chooses the selected entry.</source>
            <translation>Übernimmt den ausgewählten Eintrag.</translation>
        </message>
        <message id="Strings.kError_ReminderCount">
            <source>Please enter the number of repetitions as a whole number from 0 to 1,000.</source>
            <translation>Bitte geben Sie die Anzahl der Wiederholungen als ganze Zahl von 0 bis 1.000 ein.</translation>
        </message>
    </context>
</TS>
