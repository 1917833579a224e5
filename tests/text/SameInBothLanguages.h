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

        // menus, preferences, records, users, reminders, people, animal identity

        // diary, intake, transport, medication, registry, dialogs, lists, print, pages
    };
    return names;
}
