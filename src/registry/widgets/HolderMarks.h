#pragma once

// The holder's checks (HolderRules) marked on a registry dialog: both dialogs
// name the holder's controls alike (tf_Mail, tf_Name, tf_FirstName,
// tf_Lastname, tf_Street, tf_ZIP, tf_City, cb_Tasso, ErrorProvider1).

#include "controls/FormChecks.h"
#include "registry/HolderRules.h"

#include <QCheckBox>
#include <QLineEdit>

namespace HolderMarks {

// Marks what fails and tells the user once through `services`; answers 1
// when a field failed or `refusedDates` (FormChecks::datesRefused), else 0.
template <class Window>
int check(Services& services, Window& window, bool checksName, FormChecks::Skip skip,
          bool refusedDates = false) {
    using Field = HolderRules::Field;
    const HolderRules::Input input{
        window.tf_Mail->text(),     window.tf_Name->text(),       window.tf_FirstName->text(),
        window.tf_Lastname->text(), window.tf_Street->text(),     window.tf_ZIP->text(),
        window.tf_City->text(),     window.cb_Tasso->isChecked(), checksName};
    return FormChecks::check<Field>(
        services, *window.ErrorProvider1, HolderRules::failingRules(input),
        [&window](Field field) -> QWidget* {
            switch (field) {
            case Field::Mail:
                return window.tf_Mail;
            case Field::Name:
                return window.tf_Name;
            case Field::FirstName:
                return window.tf_FirstName;
            case Field::LastName:
                return window.tf_Lastname;
            case Field::Street:
                return window.tf_Street;
            case Field::ZIP:
                return window.tf_ZIP;
            case Field::City:
                return window.tf_City;
            case Field::Consent:
                return window.cb_Tasso;
            }
            return nullptr;
        },
        skip, refusedDates);
}

} // namespace HolderMarks
