<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <context>
        <name>Strings</name>
        <message id="Strings.kPrefs_Address">
            <source>Address</source>
            <translation>Anschrift</translation>
        </message>
        <message id="Strings.kPrefs_Name">
            <source>Rescue name</source>
            <translation>Vereinsname</translation>
        </message>
        <message id="Strings.kPrefs_NameHelp">
            <source>Please enter here the name of the animal welfare association.</source>
            <translation>Bitte geben Sie hier den Namen des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Chairman">
            <source>Chairman</source>
            <translation>Vorsitz</translation>
        </message>
        <message id="Strings.kPrefs_ChairmanHelp">
            <source>Please enter here the name of the chairman of the association.</source>
            <translation>Bitte geben Sie hier den Namen des oder der Vereinsvorsitzenden ein.</translation>
        </message>
        <message id="Strings.kPrefs_Street">
            <source>Street</source>
            <translation>Straße</translation>
        </message>
        <message id="Strings.kPrefs_StreetHelp">
            <source>Please enter here the street and house number of the registered office.</source>
            <translation>Bitte geben Sie hier Straße und Hausnummer des Vereinssitzes ein.</translation>
        </message>
        <message id="Strings.kPrefs_Country">
            <source>Country</source>
            <translation>Land</translation>
        </message>
        <message id="Strings.kPrefs_CountryHelp">
            <source>Please choose the country from the list.</source>
            <translation>Bitte wählen Sie das Land aus der Liste aus.</translation>
        </message>
        <message id="Strings.kList_Country">
            <source>DE
AT
CH
-
BE
BG
CY
CZ
DK
ES
EE
FR
FI
GB
GR
HU
IT
IE
LU
LI
LT
LV
NL
NO
PT
PL
RO
SE
SI
SK
-
AD
AE
AF
AG
AI
AL
AM
AN
AO
AQ
AR
AS
AU
AW
AZ
BA
BB
BD
BF
BH
BI
BJ
BM
BN
BO
BR
BS
BT
BV
BW
BY
BZ
CA
CC
CD
CF
CG
CH
CI
CK
CL
CM
CN
CO
CR
CU
CV
CX
CZ
DJ
DM
DO
DZ
EC
EG
EH
ER
ET
FJ
FK
FM
FO
GA
GD
GE
GF
GH
GI
GL
GM
GN
GP
GQ
GS
GT
GU
GW
GY
HK
HM
HN
HR
HT
ID
IL
IN
IO
IQ
IR
IS
JM
JO
JP
KE
KG
KH
KI
KM
KN
KP
KR
KW
KY
KZ
LA
LB
LC
LI
LK
LR
LS
LY
MA
MC
MD
MG
MH
MK
ML
MM
MN
MO
MP
MQ
MR
MS
MT
MU
MV
MW
MX
MY
MZ
NA
NC
NE
NF
NG
NI
NP
NR
NU
NZ
OM
PA
PE
PF
PG
PH
PK
PM
PN
PR
PS
PW
PY
QA
RE
RS
RU
RW
SA
SB
SC
SD
SG
SH
SI
SJ
SK
SL
SM
SN
SO
SR
ST
SV
SY
SZ
TC
TD
TF
TG
TH
TJ
TK
TM
TN
TO
TP
TR
TT
TV
TW
TZ
UA
UG
US
UY
UZ
VA
VC
VE
VG
VI
VN
VU
WF
WS
YE
YT
YU
ZA
ZM
ZW</source>
            <translation>DE
AT
CH
-
BE
BG
CY
CZ
DK
ES
EE
FR
FI
GB
GR
HU
IT
IE
LU
LI
LT
LV
NL
NO
PT
PL
RO
SE
SI
SK
-
AD
AE
AF
AG
AI
AL
AM
AN
AO
AQ
AR
AS
AU
AW
AZ
BA
BB
BD
BF
BH
BI
BJ
BM
BN
BO
BR
BS
BT
BV
BW
BY
BZ
CA
CC
CD
CF
CG
CH
CI
CK
CL
CM
CN
CO
CR
CU
CV
CX
CZ
DJ
DM
DO
DZ
EC
EG
EH
ER
ET
FJ
FK
FM
FO
GA
GD
GE
GF
GH
GI
GL
GM
GN
GP
GQ
GS
GT
GU
GW
GY
HK
HM
HN
HR
HT
ID
IL
IN
IO
IQ
IR
IS
JM
JO
JP
KE
KG
KH
KI
KM
KN
KP
KR
KW
KY
KZ
LA
LB
LC
LI
LK
LR
LS
LY
MA
MC
MD
MG
MH
MK
ML
MM
MN
MO
MP
MQ
MR
MS
MT
MU
MV
MW
MX
MY
MZ
NA
NC
NE
NF
NG
NI
NP
NR
NU
NZ
OM
PA
PE
PF
PG
PH
PK
PM
PN
PR
PS
PW
PY
QA
RE
RS
RU
RW
SA
SB
SC
SD
SG
SH
SI
SJ
SK
SL
SM
SN
SO
SR
ST
SV
SY
SZ
TC
TD
TF
TG
TH
TJ
TK
TM
TN
TO
TP
TR
TT
TV
TW
TZ
UA
UG
US
UY
UZ
VA
VC
VE
VG
VI
VN
VU
WF
WS
YE
YT
YU
ZA
ZM
ZW</translation>
        </message>
        <message id="Strings.kPrefs_ZIP">
            <source>ZIP</source>
            <translation>PLZ</translation>
        </message>
        <message id="Strings.kPrefs_ZIPHelp">
            <source>Please insert the ZIP into this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Postleitzahl ein.</translation>
        </message>
        <message id="Strings.kPrefs_City">
            <source>City</source>
            <translation>Ort</translation>
        </message>
        <message id="Strings.kPrefs_CityHelp">
            <source>Please insert the city into this field.</source>
            <translation>Bitte geben Sie in dieses Feld den Ort ein.</translation>
        </message>
        <message id="Strings.kPrefs_Infos">
            <source>Informations</source>
            <translation>Informationen</translation>
        </message>
        <message id="Strings.kPrefs_Register">
            <source>Assoc. register</source>
            <translation>Vereinsregister</translation>
        </message>
        <message id="Strings.kPrefs_RegisterHelp">
            <source>Please enter the registration number of your association (if this is a registered association) in this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Vereinsregisternummer Ihres Vereins ein (falls es sich um einen eingetragenen Verein handelt).</translation>
        </message>
        <message id="Strings.kPrefs_TaxNo">
            <source>Tax No.</source>
            <translation>Steuer-Nr.</translation>
        </message>
        <message id="Strings.kPrefs_TaxNoHelp">
            <source>Please enter the tax number of your association (if available) in this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Steuernummer Ihres Vereins ein (falls vorhanden).</translation>
        </message>
        <message id="Strings.kPrefs_VatID">
            <source>VAT-No.</source>
            <translation>USt-IdNr.</translation>
        </message>
        <message id="Strings.kPrefs_VatIDHelp">
            <source>Please enter the VAT number of your association (if available) in this field.</source>
            <translation>Bitte geben Sie in dieses Feld die Umsatzsteuer-Identifikationsnummer Ihres Vereins ein (falls vorhanden).</translation>
        </message>
        <message id="Strings.kPrefs_Others">
            <source>Others</source>
            <translation>Sonstiges</translation>
        </message>
        <message id="Strings.kPrefs_OthersHelp">
            <source>Please enter any other information that should appear on the letterhead in this box.</source>
            <translation>Bitte geben Sie in dieses Feld alle weiteren Angaben ein, die im Briefkopf erscheinen sollen.</translation>
        </message>
        <message id="Strings.kPrefs_PetRegister">
            <source>Pet registry</source>
            <translation>Tierregister</translation>
        </message>
        <message id="Strings.kPrefs_PetRegisterHelp">
            <source>Please choose the preferred pet register from the list.</source>
            <translation>Bitte wählen Sie das bevorzugte Tierregister aus der Liste aus.</translation>
        </message>
        <message id="Strings.kPrefs_Communication">
            <source>Communication</source>
            <translation>Kommunikation</translation>
        </message>
        <message id="Strings.kPrefs_Phone">
            <source>Phone</source>
            <translation>Telefon</translation>
        </message>
        <message id="Strings.kPrefs_PhoneHelp">
            <source>Please enter here the phone number of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die Telefonnummer des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Fax">
            <source>Fax</source>
            <translation>Fax</translation>
        </message>
        <message id="Strings.kPrefs_FaxHelp">
            <source>Please enter here the fax number of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die Faxnummer des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Mobile">
            <source>Mobile</source>
            <translation>Mobil</translation>
        </message>
        <message id="Strings.kPrefs_MobileHelp">
            <source>Please enter here the mobile number of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die Mobilnummer des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Mail">
            <source>eMail</source>
            <translation>E-Mail</translation>
        </message>
        <message id="Strings.kPrefs_MailHelp">
            <source>Please enter here the eMail address of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die E-Mail-Adresse des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Homepage">
            <source>Homepage</source>
            <translation>Homepage</translation>
        </message>
        <message id="Strings.kPrefs_HomepageHelp">
            <source>Please enter here the homepage of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die Homepage des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Account">
            <source>Accounts</source>
            <translation>Bankverbindung</translation>
        </message>
        <message id="Strings.kPrefs_Bank">
            <source>Bank</source>
            <translation>Bank</translation>
        </message>
        <message id="Strings.kPrefs_BankHelp">
            <source>Please enter here the name of the bank of the animal welfare association.</source>
            <translation>Bitte geben Sie hier den Namen der Bank des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_IBAN">
            <source>IBAN</source>
            <translation>IBAN</translation>
        </message>
        <message id="Strings.kPrefs_IBANHelp">
            <source>Please enter here the IBAN of the bank account of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die IBAN des Bankkontos des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_BIC">
            <source>BIC</source>
            <translation>BIC</translation>
        </message>
        <message id="Strings.kPrefs_BICHelp">
            <source>Please enter here the BIC of the bank account of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die BIC des Bankkontos des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_SEPA">
            <source>SEPA-Id</source>
            <translation>Gläubiger-ID</translation>
        </message>
        <message id="Strings.kPrefs_SEPAHelp">
            <source>Please enter here the SEPA-Id of the animal welfare association.</source>
            <translation>Bitte geben Sie hier die SEPA-Gläubiger-ID des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Paypal">
            <source>Paypal account</source>
            <translation>PayPal-Konto</translation>
        </message>
        <message id="Strings.kPrefs_PaypalHelp">
            <source>Please enter here the paypal account of the animal welfare association.</source>
            <translation>Bitte geben Sie hier das PayPal-Konto des Tierschutzvereins ein.</translation>
        </message>
        <message id="Strings.kPrefs_Numbering">
            <source>Numbering</source>
            <translation>Nummerierung</translation>
        </message>
        <message id="Strings.kPrefs_NumberInfo">
            <source>Define the scheme according to which the numbering of the animals should take place, e.g. YYYY-ART-xxxxxx (four-digit year - animal species - six-digit serial number) or YYYY-MM-xxxx (four-digit year - two-digit month number - four-digit, consecutive number).</source>
            <translation>Legen Sie fest, nach welchem Schema die Tiere nummeriert werden sollen, z. B. JJJJ-ART-xxxxxx (vierstelliges Jahr - Tierart - sechsstellige laufende Nummer) oder JJJJ-MM-xxxx (vierstelliges Jahr - zweistellige Monatszahl - vierstellige, fortlaufende Nummer).</translation>
        </message>
        <message id="Strings.kPrefs_Logo">
            <source>Logo</source>
            <translation>Logo</translation>
        </message>
        <message id="Strings.kPrefs_LogoHelp">
            <source>Drag your club's logo onto this field.

The image should be 240 x 160 px or a multiple thereof.</source>
            <translation>Ziehen Sie das Logo Ihres Vereins auf dieses Feld.

Das Bild sollte 240 x 160 Pixel groß sein oder ein Vielfaches davon.</translation>
        </message>
        <message id="Strings.kPrefs_Tasso">
            <source>TASSO Registration</source>
            <translation>TASSO-Registrierung</translation>
        </message>
        <message id="Strings.kPrefs_TassoHelp">
            <source>In order to use the TASSO interface, you must apply for a registration key from TASSO. Click this button to start the registration.</source>
            <translation>Um die TASSO-Schnittstelle zu nutzen, müssen Sie bei TASSO einen Registrierungsschlüssel beantragen. Klicken Sie auf diese Schaltfläche, um die Registrierung zu starten.</translation>
        </message>
        <message id="Strings.kPrefs_Backup">
            <source>Backup</source>
            <translation>Datensicherung</translation>
        </message>
        <message id="Strings.kPrefs_BackupHelp">
            <source>Performs a backup.</source>
            <translation>Führt eine Datensicherung durch.</translation>
        </message>
        <message id="Strings.kPrefs_BackupInfo">
            <source>Creates a backup of your database - administration rights are required for execution. Please perform a backup regularly and before major changes / imports!</source>
            <translation>Erstellt eine Sicherungskopie Ihrer Datenbank - dazu sind Administratorrechte erforderlich. Bitte sichern Sie regelmäßig und vor größeren Änderungen / Importen!</translation>
        </message>
        <message id="Strings.kRestore">
            <source>Restore</source>
            <translation>Wiederherstellen</translation>
        </message>
        <message id="Strings.kRestore_Text">
            <source>Please select the backup from which your database should be restored from the list.

The current database is backed up before the restore.</source>
            <translation>Bitte wählen Sie aus der Liste die Sicherung, aus der Ihre Datenbank wiederhergestellt werden soll.

Die aktuelle Datenbank wird vor der Wiederherstellung gesichert.</translation>
        </message>
        <message id="Strings.kRestoreHelp">
            <source>Restores the database from the selected backup.</source>
            <translation>Stellt die Datenbank aus der ausgewählten Sicherung wieder her.</translation>
        </message>
        <message id="Strings.kPrefs_BackupFinished">
            <source>The backup of the database has ended. You can find the backup file in your documents folder: </source>
            <translation>Die Datensicherung ist abgeschlossen. Sie finden die Sicherungsdatei in Ihrem Dokumente-Ordner: </translation>
        </message>
    </context>
</TS>
