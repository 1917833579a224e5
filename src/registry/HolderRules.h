#pragma once

// The registry's checks of the account holder's data, shared by the account
// dialog and the animal dialog: the e-mail address, the organisation's name
// (where the form asks for it), first and last name, street, ZIP and city by
// their lengths in UTF-16 units (nothing trimmed), and the ticked consent.

#include "base/FormRules.h"

#include <QList>
#include <QString>

namespace HolderRules {

enum class Field { Mail, Name, FirstName, LastName, Street, ZIP, City, Consent };

struct Input {
    QString mail;
    QString name;
    QString firstName;
    QString lastName;
    QString street;
    QString zip;
    QString city;
    bool consent = false;
    bool checksName = false; // the account's form asks for the name
};

// The failing rules with their messages, in the order of the fields above.
QList<FormRules::Rule<Field>> failingRules(const Input& input);

} // namespace HolderRules
