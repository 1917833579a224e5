#pragma once

// Constants whose German text is meant to equal the English one: names, codes,
// abbreviations that German uses as they are. Every other constant must have a
// German text of its own.

#include <QSet>
#include <QString>

inline const QSet<QString>& sameInBothLanguages() {
    static const QSet<QString> names = {
        // general
        QStringLiteral("kSoftware_Version"), // the product's name
        QStringLiteral("kList_Dogs"),        // breed names, also the registry's list
        QStringLiteral("kFileType_Text"),    // the German word is the same

        // menus, preferences, records, users, reminders, people, animal identity
        QStringLiteral("kFilter"),               // the German word is the same
        QStringLiteral("kList_Country"),         // country codes, stored and compared as they are
        QStringLiteral("kPrefs_Fax"),            // the German word is the same
        QStringLiteral("kPrefs_Homepage"),       // German uses the word as it is
        QStringLiteral("kPrefs_Bank"),           // the German word is the same
        QStringLiteral("kPrefs_IBAN"),           // abbreviation
        QStringLiteral("kPrefs_BIC"),            // abbreviation
        QStringLiteral("kPrefs_Logo"),           // the German word is the same
        QStringLiteral("kUser_Admin"),           // abbreviation German uses as it is
        QStringLiteral("kUser_Port"),            // technical term
        QStringLiteral("kReminder_Description"), // the German word is the same
        QStringLiteral("kName"),                 // the German word is the same
        QStringLiteral("kPeople_Infos"),         // German uses the word as it is
        QStringLiteral("kPeople_Status"),        // the German word is the same
        QStringLiteral("kList_Title"),           // German academic titles, stored as they are
        QStringLiteral("kCom_eMail"),            // the seeded kind "eMail" of both lists

        // diary, intake, transport, medication, registry, dialogs, lists, print, pages
        QStringLiteral("kPet_SizeInfo"),      // "in cm": a unit
        QStringLiteral("kPet_WeightInfo"),    // "in kg": a unit
        QStringLiteral("kPet_StateBox"),      // "Status" is German too
        QStringLiteral("kPet_XPeopleStatus"), // "Status" is German too
        QStringLiteral("kPet_XPeopleName"),   // "Name" is German too
        QStringLiteral("kPet_TransportBox"),  // "Transport" is German too
        QStringLiteral("kTest_Title"),        // "Test" is German too
        QStringLiteral("kPet_TestBox"),       // "Tests" is German too
        QStringLiteral("kReptile"),           // genre entry "Reptil" in both value lists
        QStringLiteral("kTasso"),             // the registry interface's name
        QStringLiteral("kMenu_PDF"),          // "PDF": an abbreviation
        QStringLiteral("kPDF"),               // "PDF": an abbreviation
        QStringLiteral("kID"),                // "ID": an abbreviation German uses
        QStringLiteral("kQuit_EditsRecord"),  // "%1 \u2013 %2": a page and a record joined
    };
    return names;
}
