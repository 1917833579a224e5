<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kUser">
            <source>User</source>
            <translation>Benutzer</translation>
        </message>
        <message id="Strings.kUser_Name">
            <source>User</source>
            <translation>Benutzername</translation>
        </message>
        <message id="Strings.kUser_NameHelp">
            <source>Please enter the name of the user into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Namen des Benutzers ein.</translation>
        </message>
        <message id="Strings.kUser_Password">
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message id="Strings.kUser_PasswordHelp">
            <source>Please enter the NEW password of the user into this field.</source>
            <translation>Bitte geben Sie in dieses Feld das NEUE Passwort des Benutzers ein.</translation>
        </message>
        <message id="Strings.kUser_PW">
            <source>Please use secure passwords: these are made up of lower and upper case letters, numbers and special characters. Avoid normal words, children's names, pets etc.
No passwords are stored directly in the database, but so-called password hashes. Therefore, passwords can not be read / displayed. If a user has forgotten his password, you must set a new password for him!</source>
            <translation>Bitte verwenden Sie sichere Passwörter: Diese bestehen aus Klein- und Großbuchstaben, Ziffern und Sonderzeichen. Vermeiden Sie gewöhnliche Wörter, Namen von Kindern, Haustieren usw.
In der Datenbank werden keine Passwörter gespeichert, sondern sogenannte Passwort-Hashes. Passwörter können daher nicht gelesen oder angezeigt werden. Hat ein Benutzer sein Passwort vergessen, müssen Sie ihm ein neues Passwort geben!</translation>
        </message>
        <message id="Strings.kUser_eMail">
            <source>eMail address</source>
            <translation>E-Mail-Adresse</translation>
        </message>
        <message id="Strings.kUser_eMailHelp">
            <source>Please enter the eMail address of the user into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die E-Mail-Adresse des Benutzers ein.</translation>
        </message>
        <message id="Strings.kUser_Active">
            <source>Active</source>
            <translation>Aktiv</translation>
        </message>
        <message id="Strings.kUser_ActiveInfo">
            <source>Determine if the account is active.</source>
            <translation>Legt fest, ob das Konto aktiv ist.</translation>
        </message>
        <message id="Strings.kUser_ActiveHelp">
            <source>Activate, so that the account can be used by the user.</source>
            <translation>Aktivieren, damit der Benutzer das Konto verwenden kann.</translation>
        </message>
        <message id="Strings.kUser_Admin">
            <source>Admin</source>
            <translation>Admin</translation>
        </message>
        <message id="Strings.kUser_AdminInfo">
            <source>Determine if the account has administration rights</source>
            <translation>Legt fest, ob das Konto Administratorrechte hat</translation>
        </message>
        <message id="Strings.kUser_AdminHelp">
            <source>Enable to give the user administration rights. Please note that at least one user must always have administration rights, otherwise the administration of the users is no longer possible!</source>
            <translation>Aktivieren, um dem Benutzer Administratorrechte zu geben. Bitte beachten Sie, dass immer mindestens ein Benutzer Administratorrechte haben muss, da sonst die Benutzer nicht mehr verwaltet werden können!</translation>
        </message>
        <message id="Strings.kUser_View">
            <source>View</source>
            <translation>Ansehen</translation>
        </message>
        <message id="Strings.kUser_Edit">
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message id="Strings.kUser_New">
            <source>Create</source>
            <translation>Anlegen</translation>
        </message>
        <message id="Strings.kUser_Delete">
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message id="Strings.kUser_UXPeople">
            <source>People</source>
            <translation>Personen</translation>
        </message>
        <message id="Strings.kUser_UXPet">
            <source>Pets</source>
            <translation>Tiere</translation>
        </message>
        <message id="Strings.kUser_UXPrefs">
            <source>Preferences</source>
            <translation>Einstellungen</translation>
        </message>
        <message id="Strings.kUser_UXMedic">
            <source>Medication</source>
            <translation>Medikation</translation>
        </message>
        <message id="Strings.kUser_UXFoster">
            <source>Foster homes</source>
            <translation>Pflegestellen</translation>
        </message>
        <message id="Strings.kUser_Server">
            <source>SMTP Server</source>
            <translation>SMTP-Server</translation>
        </message>
        <message id="Strings.kUser_ServerHelp">
            <source>If the user is to send e-mails directly, please enter the SMTP server in this field.</source>
            <translation>Wenn der Benutzer E-Mails direkt versenden soll, geben Sie bitte in dieses Feld den SMTP-Server ein.</translation>
        </message>
        <message id="Strings.kUser_User">
            <source>SMTP User</source>
            <translation>SMTP-Benutzer</translation>
        </message>
        <message id="Strings.kUser_UserHelp">
            <source>If the user is to send e-mails directly, please enter the SMTP username in this field.</source>
            <translation>Wenn der Benutzer E-Mails direkt versenden soll, geben Sie bitte in dieses Feld den SMTP-Benutzernamen ein.</translation>
        </message>
        <message id="Strings.kUser_SMTPPassword">
            <source>SMTP Password</source>
            <translation>SMTP-Passwort</translation>
        </message>
        <message id="Strings.kUser_SMTPPasswordHelp">
            <source>If the user is to send e-mails directly, please enter the SMTP password in this field.</source>
            <translation>Wenn der Benutzer E-Mails direkt versenden soll, geben Sie bitte in dieses Feld das SMTP-Passwort ein.</translation>
        </message>
        <message id="Strings.kUser_Port">
            <source>Port</source>
            <translation>Port</translation>
        </message>
        <message id="Strings.kUser_PortHelp">
            <source>If the user is to send e-mails directly, please enter the SMTP port in this field.</source>
            <translation>Wenn der Benutzer E-Mails direkt versenden soll, geben Sie bitte in dieses Feld den SMTP-Port ein.</translation>
        </message>
        <message id="Strings.kUser_Test">
            <source>Test SMTP</source>
            <translation>SMTP testen</translation>
        </message>
        <message id="Strings.kUser_TestHelp">
            <source>Tests if emails can be sent using the registered SMTP information. An attempt is being made to send a test message.</source>
            <translation>Prüft, ob mit den eingetragenen SMTP-Angaben E-Mails versendet werden können. Dazu wird versucht, eine Testnachricht zu senden.</translation>
        </message>
        <message id="Strings.kError_UserName">
            <source>Please enter the name of the user.</source>
            <translation>Bitte geben Sie den Namen des Benutzers ein.</translation>
        </message>
        <message id="Strings.kError_UserPassword">
            <source>Please enter the password of the user.</source>
            <translation>Bitte geben Sie das Passwort des Benutzers ein.</translation>
        </message>
        <message id="Strings.kError_UserEmail">
            <source>Please enter the eMail address of the user.</source>
            <translation>Bitte geben Sie die E-Mail-Adresse des Benutzers ein.</translation>
        </message>
        <message id="Strings.kError_UserSMTP">
            <source>Please enter the required information in the marked field.</source>
            <translation>Bitte geben Sie die erforderlichen Angaben in das markierte Feld ein.</translation>
        </message>
        <message id="Strings.kWarning_NewPassword">
            <source>New password for the user!

Please inform the user about his new password, otherwise he / she will not be able to log in.</source>
            <translation>Neues Passwort für den Benutzer!

Bitte teilen Sie dem Benutzer sein neues Passwort mit, sonst kann er / sie sich nicht anmelden.</translation>
        </message>
        <message id="Strings.kUser_Info">
            <source>Usermanagement: doubleclick to edit entry</source>
            <translation>Benutzerverwaltung: Doppelklick zum Bearbeiten eines Eintrags</translation>
        </message>
        <message id="Strings.kError_NoSave">
            <source>The data could not be saved because a required information is missing. Please check your entries!</source>
            <translation>Die Daten konnten nicht gespeichert werden, weil eine erforderliche Angabe fehlt. Bitte prüfen Sie Ihre Eingaben!</translation>
        </message>
        <message id="Strings.kWarning_PrintEmpty">
            <source>Blank printout!

Unfortunately, nothing was found that could be printed. Please check your selection again.</source>
            <translation>Leerer Ausdruck!

Leider wurde nichts gefunden, was gedruckt werden könnte. Bitte prüfen Sie noch einmal Ihre Auswahl.</translation>
        </message>
        <message id="Strings.kOkay">
            <source>Okay</source>
            <translation>OK</translation>
        </message>
        <message id="Strings.kUser_KeychainRefused">
            <source>The account was saved, but the system keychain did not answer.

The SMTP password is therefore stored in the database as before, only encoded, not encrypted. It moves into the keychain at the next save once the keychain answers.</source>
            <translation>Das Konto wurde gespeichert, aber der Schlüsselbund des Systems hat nicht geantwortet.

Das SMTP-Passwort wird deshalb wie bisher in der Datenbank gespeichert, nur kodiert, nicht verschlüsselt. Sobald der Schlüsselbund antwortet, wandert es beim nächsten Speichern dorthin.</translation>
        </message>
        <message id="Strings.kUser_KeychainUnreadable">
            <source>The SMTP password could not be read from the system keychain.

Saving keeps the stored password as it is, unless you type a new one.</source>
            <translation>Das SMTP-Passwort konnte nicht aus dem Schlüsselbund des Systems gelesen werden.

Beim Speichern bleibt das gespeicherte Passwort erhalten, außer Sie geben ein neues ein.</translation>
        </message>
    </context>
</TS>
