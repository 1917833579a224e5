#pragma once

// The shelter's values of the current run: read from the preferences row
// whenever the database opens, replaced by a save of the preferences page.
// The application object holds them; a page, dialog or report is handed this
// view of it and asks each time it needs a value, so that it always sees the
// values of the moment.

#include "db/PrefsStore.h"

#include <QString>

class CurrentShelter {
public:
    virtual ~CurrentShelter() = default;

    // Name, street, and postcode with town, one a line.
    virtual QString shelterAddress() const = 0;
    virtual QString shelterCountry() const = 0;
    // The numbering scheme of new animals.
    virtual QString shelterNumbering() const = 0;
    // The pet registry a new animal is registered with.
    virtual QString shelterPetRegister() const = 0;
    // The shelter's key at the pet registry (empty without an account).
    virtual QString registryKey() const = 0;
    // Takes the values a save of the preferences wrote.
    virtual void setShelterValues(const PrefsStore::ShelterValues& shelter) = 0;

protected:
    CurrentShelter() = default;
    CurrentShelter(const CurrentShelter&) = default;
    CurrentShelter& operator=(const CurrentShelter&) = default;
};
