<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kTasso_City">
            <source>City</source>
            <translation>Ort</translation>
        </message>
        <message id="Strings.kTasso_CityHelp">
            <source>Please insert the city into this field.</source>
            <translation>Bitte tragen Sie den Ort in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Consent">
            <source>Data protection consent</source>
            <translation>Einwilligung zum Datenschutz</translation>
        </message>
        <message id="Strings.kTasso_ConsentHelp">
            <source>Please agree to the data protection consent to complete the user registration.</source>
            <translation>Bitte stimmen Sie der Datenschutzerklärung zu, um die Benutzerregistrierung abzuschließen.</translation>
        </message>
        <message id="Strings.kTasso_Country">
            <source>Country</source>
            <translation>Land</translation>
        </message>
        <message id="Strings.kTasso_CountryHelp">
            <source>Please choose the country from the list.</source>
            <translation>Bitte wählen Sie das Land aus der Liste aus.</translation>
        </message>
        <message id="Strings.kTasso_DataOwner">
            <source>Holder data</source>
            <translation>Halterdaten</translation>
        </message>
        <message id="Strings.kTasso_DataPet">
            <source>Pet data</source>
            <translation>Tierdaten</translation>
        </message>
        <message id="Strings.kTasso_FirstName">
            <source>Firstname</source>
            <translation>Vorname</translation>
        </message>
        <message id="Strings.kTasso_FirstNameHelp">
            <source>Please enter the first name of the responsible person / contact person in this field.</source>
            <translation>Bitte tragen Sie den Vornamen der verantwortlichen Person / Ansprechperson in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Hint">
            <source>This field has to be filled in!</source>
            <translation>Dieses Feld muss ausgefüllt werden!</translation>
        </message>
        <message id="Strings.kTasso_Holder">
            <source>Holder wishes TASSO badge and documents by mail</source>
            <translation>Halter wünscht TASSO-Plakette und Unterlagen per Post</translation>
        </message>
        <message id="Strings.kTasso_HolderHelp">
            <source>If the holder wishes to receive a TASSO badge and other documents from TASSO by post, please activate this option.</source>
            <translation>Aktivieren Sie diese Option, wenn der Halter eine TASSO-Plakette und weitere Unterlagen von TASSO per Post erhalten möchte.</translation>
        </message>
        <message id="Strings.kTasso_Info">
            <source>Information about the return transfer</source>
            <translation>Information zur Rückvermittlung</translation>
        </message>
        <message id="Strings.kTasso_InfoHelp">
            <source>If the holder wishes to transfer data from TASSO to a Finder, please activate this option.</source>
            <translation>Aktivieren Sie diese Option, wenn der Halter wünscht, dass TASSO seine Daten an einen Finder weitergibt.</translation>
        </message>
        <message id="Strings.kTasso_KeyExists">
            <source>You have already registered a TASSO user account. If you need a new account, please change the registered email address, as the access is bound to the email address.</source>
            <translation>Sie haben bereits ein TASSO-Benutzerkonto registriert. Wenn Sie ein neues Konto benötigen, ändern Sie bitte die registrierte E-Mail-Adresse, da der Zugang an die E-Mail-Adresse gebunden ist.</translation>
        </message>
        <message id="Strings.kTasso_LastName">
            <source>Lastname</source>
            <translation>Nachname</translation>
        </message>
        <message id="Strings.kTasso_LastNameHelp">
            <source>Please enter the last name of the responsible person / contact person in this field.</source>
            <translation>Bitte tragen Sie den Nachnamen der verantwortlichen Person / Ansprechperson in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Mail">
            <source>eMail</source>
            <translation>E-Mail</translation>
        </message>
        <message id="Strings.kTasso_MailHelp">
            <source>Please enter the email address of your organisation / animal shelter in this field.</source>
            <translation>Bitte tragen Sie die E-Mail-Adresse Ihres Vereins / Tierheims in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Mobile">
            <source>Mobile</source>
            <translation>Mobil</translation>
        </message>
        <message id="Strings.kTasso_MobileHelp">
            <source>Please enter the mobile phone number of the person in this field.</source>
            <translation>Bitte tragen Sie die Mobilnummer der Person in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_MobileInternationalHelp">
            <source>Please enter the international code in this field.</source>
            <translation>Bitte tragen Sie die Ländervorwahl in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_MobilePrefixHelp">
            <source>Please enter the prefix code in this field.</source>
            <translation>Bitte tragen Sie die Vorwahl in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Name">
            <source>Organisation</source>
            <translation>Verein/Organisation</translation>
        </message>
        <message id="Strings.kTasso_NameHelp">
            <source>Please enter the name of your organisation / animal shelter in this field.</source>
            <translation>Bitte tragen Sie den Namen Ihres Vereins / Tierheims in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Owner">
            <source>Holder data</source>
            <translation>Halterdaten</translation>
        </message>
        <message id="Strings.kTasso_Pet">
            <source>Pet data</source>
            <translation>Tierdaten</translation>
        </message>
        <message id="Strings.kTasso_PetRegister">
            <source>Register pet</source>
            <translation>Tier registrieren</translation>
        </message>
        <message id="Strings.kTasso_PetRegisterHelp">
            <source>Check your data for completeness and then send the data to TASSO to register the animal and owner data.</source>
            <translation>Prüfen Sie Ihre Angaben auf Vollständigkeit und senden Sie sie dann an TASSO, um Tier- und Halterdaten zu registrieren.</translation>
        </message>
        <message id="Strings.kTasso_Phone">
            <source>Phone</source>
            <translation>Telefon</translation>
        </message>
        <message id="Strings.kTasso_PhoneHelp">
            <source>Please enter the phone number of the person in this field.</source>
            <translation>Bitte tragen Sie die Telefonnummer der Person in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_PhoneInternationalHelp">
            <source>Please enter the international code in this field.</source>
            <translation>Bitte tragen Sie die Ländervorwahl in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_PhonePrefixHelp">
            <source>Please enter the prefix code in this field.</source>
            <translation>Bitte tragen Sie die Vorwahl in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_RegChange">
            <source>This pet has already been registered, but you can change the registered data. Please select which data should be changed.</source>
            <translation>Dieses Tier ist bereits registriert, Sie können die registrierten Daten aber ändern. Bitte wählen Sie aus, welche Daten geändert werden sollen.</translation>
        </message>
        <message id="Strings.kTasso_Register">
            <source>TASSO user registration</source>
            <translation>TASSO-Benutzerregistrierung</translation>
        </message>
        <message id="Strings.kTasso_RegisterError">
            <source>Unfortunately, the user registration was unsuccessful for the reason shown above.</source>
            <translation>Die Benutzerregistrierung war leider aus dem oben genannten Grund nicht erfolgreich.</translation>
        </message>
        <message id="Strings.kTasso_Salutation">
            <source>Salutation</source>
            <translation>Anrede</translation>
        </message>
        <message id="Strings.kTasso_SalutationHelp">
            <source>Please choose the salutation from the list.</source>
            <translation>Bitte wählen Sie die Anrede aus der Liste aus.</translation>
        </message>
        <message id="Strings.kTasso_Street">
            <source>Street</source>
            <translation>Straße</translation>
        </message>
        <message id="Strings.kTasso_StreetHelp">
            <source>Please insert the street into this field.</source>
            <translation>Bitte tragen Sie die Straße in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso_Success">
            <source>The registration of $petname$ with TASSO was successful. The identification number $refkey$ assigned by TASSO was saved in the database.</source>
            <translation>Die Registrierung von $petname$ bei TASSO war erfolgreich. Die von TASSO vergebene Kennnummer $refkey$ wurde in der Datenbank gespeichert.</translation>
        </message>
        <message id="Strings.kTasso_Title">
            <source>Title</source>
            <translation>Titel</translation>
        </message>
        <message id="Strings.kTasso_TitleHelp">
            <source>Please choose the title from the list.</source>
            <translation>Bitte wählen Sie den Titel aus der Liste aus.</translation>
        </message>
        <message id="Strings.kTasso_UserConsent">
            <source>Data protection consent (user)</source>
            <translation>Einwilligung zum Datenschutz (Benutzer)</translation>
        </message>
        <message id="Strings.kTasso_UserConsentHelp">
            <source>Please agree to the data protection consent to complete the pet registration.</source>
            <translation>Bitte stimmen Sie der Datenschutzerklärung zu, um die Tierregistrierung abzuschließen.</translation>
        </message>
        <message id="Strings.kTasso_UserRegister">
            <source>Register user</source>
            <translation>Benutzer registrieren</translation>
        </message>
        <message id="Strings.kTasso_UserRegisterHelp">
            <source>Check your data for completeness and then send the data to TASSO to create a new user.</source>
            <translation>Prüfen Sie Ihre Angaben auf Vollständigkeit und senden Sie sie dann an TASSO, um einen neuen Benutzer anzulegen.</translation>
        </message>
        <message id="Strings.kTasso_ZIP">
            <source>ZIP</source>
            <translation>PLZ</translation>
        </message>
        <message id="Strings.kTasso_ZIPHelp">
            <source>Please insert the ZIP into this field.</source>
            <translation>Bitte tragen Sie die Postleitzahl in dieses Feld ein.</translation>
        </message>
        <message id="Strings.kTasso">
            <source>TASSO Connect v3</source>
            <translation>TASSO Connect v3</translation>
        </message>
        <message id="Strings.kTasso_Help">
            <source>As a registered association or organization, you can get free access to the TASSO Connect v3 interface from TASSO e.V. (Germany)

Please click on the "TASSO Registration" button and fill in the information completely. Please note that the registration is tied to the email address - so you should use a permanently usable email address.

After the registration has been sent, you will receive confirmation of the activation by email from TASSO e.V. after a while. From this moment you can easily register the animals in the pet register at TASSO e.V. with a click of the mouse and also have a change of owner entered.</source>
            <translation>Als eingetragener Verein oder Organisation erhalten Sie von TASSO e.V. (Deutschland) kostenlosen Zugang zur Schnittstelle TASSO Connect v3.

Bitte klicken Sie auf die Schaltfläche „TASSO-Registrierung“ und füllen Sie die Angaben vollständig aus. Bitte beachten Sie, dass die Registrierung an die E-Mail-Adresse gebunden ist – verwenden Sie deshalb eine dauerhaft erreichbare E-Mail-Adresse.

Nachdem die Registrierung abgeschickt wurde, erhalten Sie nach einiger Zeit von TASSO e.V. eine Bestätigung der Freischaltung per E-Mail. Ab dann können Sie Tiere mit einem Mausklick im Haustierregister von TASSO e.V. registrieren und auch einen Halterwechsel eintragen lassen.</translation>
        </message>
        <message id="Strings.kError_TassoMail">
            <source>Please enter the e-mail address of your organization or responsible person. The TASSO user account is bound to this email address.</source>
            <translation>Bitte geben Sie die E-Mail-Adresse Ihrer Organisation oder der verantwortlichen Person ein. Das TASSO-Benutzerkonto ist an diese E-Mail-Adresse gebunden.</translation>
        </message>
        <message id="Strings.kError_TassoName">
            <source>Please enter the full name of your animal welfare association / animal shelter.</source>
            <translation>Bitte geben Sie den vollständigen Namen Ihres Tierschutzvereins / Tierheims ein.</translation>
        </message>
        <message id="Strings.kError_TassoFirstname">
            <source>Please enter the first name of the responsible person.</source>
            <translation>Bitte geben Sie den Vornamen der verantwortlichen Person ein.</translation>
        </message>
        <message id="Strings.kError_TassoLastname">
            <source>Please enter the last name of the responsible person.</source>
            <translation>Bitte geben Sie den Nachnamen der verantwortlichen Person ein.</translation>
        </message>
        <message id="Strings.kError_TassoStreet">
            <source>Please enter the address (street) of your animal protection association / animal shelter.</source>
            <translation>Bitte geben Sie die Anschrift (Straße) Ihres Tierschutzvereins / Tierheims ein.</translation>
        </message>
        <message id="Strings.kError_TassoZIP">
            <source>Please enter the postal code to the address of your animal protection association / animal shelter.</source>
            <translation>Bitte geben Sie die Postleitzahl zur Anschrift Ihres Tierschutzvereins / Tierheims ein.</translation>
        </message>
        <message id="Strings.kError_TassoCity">
            <source>Please enter the location of your animal protection association / animal shelter.</source>
            <translation>Bitte geben Sie den Ort Ihres Tierschutzvereins / Tierheims ein.</translation>
        </message>
        <message id="Strings.kError_TassoConsent">
            <source>Please read the privacy policy of TASSO e.V. first and then agree to the data protection consent. Without this consent, user registration and use of the TASSO interface is not possible.</source>
            <translation>Bitte lesen Sie zuerst die Datenschutzerklärung von TASSO e.V. und stimmen Sie dann der Einwilligung zum Datenschutz zu. Ohne diese Einwilligung sind die Benutzerregistrierung und die Nutzung der TASSO-Schnittstelle nicht möglich.</translation>
        </message>
        <message id="Strings.kTasso_Unreadable">
            <source>The registry's answer could not be read (HTTP %1).</source>
            <translation>Die Antwort des Registers konnte nicht gelesen werden (HTTP %1).</translation>
        </message>
        <message id="Strings.kTasso_TextsMissing">
            <source>The registry's texts could not be loaded. Please check the internet connection and open this window again.</source>
            <translation>Die Texte des Registers konnten nicht geladen werden. Bitte prüfen Sie die Internetverbindung und öffnen Sie dieses Fenster erneut.</translation>
        </message>
        <message id="Strings.kTasso_SettingMissing">
            <source>TASSO registry not set up

This installation lacks the setting %1, without which the registry cannot be reached. Please ask whoever looks after Pawtrail here to fill it in.</source>
            <translation>TASSO-Register nicht eingerichtet

In dieser Installation fehlt die Einstellung %1, ohne die das Register nicht erreicht werden kann. Bitte lassen Sie sie von der Person ausfüllen, die Pawtrail hier betreut.</translation>
        </message>
        <message id="Strings.kTasso_Retry">
            <source>Retry</source>
            <translation>Erneut versuchen</translation>
        </message>
        <message id="Strings.kTasso_WriteFailed">
            <source>TASSO has registered the account, but its key could not be saved in the database. The key is kept until the program ends. Choose Retry to save it again.</source>
            <translation>TASSO hat das Konto registriert, aber sein Schlüssel konnte nicht in der Datenbank gespeichert werden. Der Schlüssel bleibt bis zum Programmende erhalten. Wählen Sie „Erneut versuchen“, um ihn noch einmal zu speichern.</translation>
        </message>
        <message id="Strings.kTasso_ErrorTimeout">
            <source>The registry did not answer in time.</source>
            <translation>Das Register hat nicht rechtzeitig geantwortet.</translation>
        </message>
        <message id="Strings.kTasso_ErrorCertificate">
            <source>The registry's certificate could not be verified, so nothing was sent.</source>
            <translation>Das Zertifikat des Registers konnte nicht geprüft werden, daher wurde nichts gesendet.</translation>
        </message>
        <message id="Strings.kTasso_ErrorRefused">
            <source>The registry refused the connection.</source>
            <translation>Das Register hat die Verbindung abgelehnt.</translation>
        </message>
        <message id="Strings.kTasso_ErrorHost">
            <source>The registry's host could not be found.</source>
            <translation>Der Server des Registers wurde nicht gefunden.</translation>
        </message>
        <message id="Strings.kTasso_ErrorNetwork">
            <source>The connection to the registry failed (network error %1).</source>
            <translation>Die Verbindung zum Register ist fehlgeschlagen (Netzwerkfehler %1).</translation>
        </message>
        <message id="Strings.kTasso_ReferenceInvalid">
            <source>The registration of this pet cannot be changed: its TASSO identification number is not a number. Nothing was sent.</source>
            <translation>Die Registrierung dieses Tieres kann nicht geändert werden: seine TASSO-Kennnummer ist keine Zahl. Es wurde nichts gesendet.</translation>
        </message>
        <message id="Strings.kTasso_TextsLoading">
            <source>Loading the registry's texts…</source>
            <translation>Die Texte des Registers werden geladen…</translation>
        </message>
        <message id="Strings.kTasso_Waiting">
            <source>Waiting for the registry's answer…</source>
            <translation>Warten auf die Antwort des Registers…</translation>
        </message>
    </context>
</TS>
