/*
 * Puts a form's input through eight checks in one go and returns those that failed, so the user
 * can be shown more than the first.
 */
#include "registry/HolderRules.h"

#include "text/strings/RegistryStrings.h"

namespace HolderRules {

QList<FormRules::Rule<Field>> failingRules(const Input& input) {
    using FormRules::shorterThan;
    // A true condition means failure: a ZIP of three units fails, one of four passes. The name can
    // fail only with checksName set.
    return FormRules::failing<Field>({
        {Field::Mail, shorterThan(input.mail, 2), Strings::kError_TassoMail()},
        {Field::Name, input.checksName && shorterThan(input.name, 2), Strings::kError_TassoName()},
        {Field::FirstName, shorterThan(input.firstName, 2), Strings::kError_TassoFirstname()},
        {Field::LastName, shorterThan(input.lastName, 2), Strings::kError_TassoLastname()},
        {Field::Street, shorterThan(input.street, 4), Strings::kError_TassoStreet()},
        {Field::ZIP, shorterThan(input.zip, 4), Strings::kError_TassoZIP()},
        {Field::City, shorterThan(input.city, 3), Strings::kError_TassoCity()},
        {Field::Consent, !input.consent, Strings::kError_TassoConsent()},
    });
}

} // namespace HolderRules
