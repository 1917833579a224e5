#pragma once

// Where an account's SMTP password lives. Its home is the system keychain
// (service: the bundle identifier + ".smtp", account: the account's GUID);
// the `smtp_password` column then holds the empty text. The column's older
// form, the Base64 of the password's UTF-8 bytes, is still read (older
// accounts, restored backups) and is written again only where no keychain
// answers, so that nothing is lost; the caller tells the user so.

#include <QString>

// The keychain as the SMTP passwords see it; tests put a double in its place.
// Every call raises KeychainError when the keychain does not answer or
// refuses; an item that is not there is no error.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The stored password; empty when there is none.
    virtual QString get(const QString& account) = 0;
    virtual void set(const QString& account, const QString& password) = 0;
    // Removing an item that is not there is no error.
    virtual void remove(const QString& account) = 0;
};

// The system keychain through AppCore's keychain operations.
class KeychainSecrets final : public SecretStore {
public:
    static QString service();
    QString get(const QString& account) override;
    void set(const QString& account, const QString& password) override;
    void remove(const QString& account) override;
};

namespace SmtpSecrets {

// The store the program uses: the system keychain unless a test installed
// another (nullptr brings the keychain back). Answers the one replaced.
SecretStore& store();
SecretStore* install(SecretStore* store);

// What an account's SMTP password was opened with.
struct Loaded {
    // The keychain's item, else the column's Base64 form decoded (empty for an
    // empty or NULL column).
    QString password;
    // The keychain did not answer the read (locked, its unlock refused): what
    // it holds is unknown, and `password` is only the column's form.
    bool readFailed = false;
    // The column as stored.
    QString column;

    // Whether a save with the field reading `typed` must leave the stored
    // secret alone (keychain item and column as they are): the read failed
    // and the user typed no other password. Writing what was shown would
    // replace a secret nobody could read.
    bool keepsStoredSecret(const QString& typed) const { return readFailed && typed == password; }
};
// The password of account `guid`. Only a keychain that answers "not found"
// falls back to the column silently; any other failure sets `readFailed`.
Loaded load(SecretStore& store, const QString& guid, const QString& column);

// What to write into `smtp_password` for `password`, after putting it into the
// keychain. An empty password writes '' (the caller removes the item once the
// row is stored: forget()). Where the keychain refuses, the Base64 form is
// written and `keychainRefused` is set.
struct Stored {
    QString column;
    bool keychainRefused = false;
};
Stored keep(SecretStore& store, const QString& guid, const QString& password);
// Removes the item of account `guid`; false when the keychain refused.
bool forget(SecretStore& store, const QString& guid);

// The column's older form of `password`, and back.
QString toBase64(const QString& password);
QString fromBase64(const QString& column);

} // namespace SmtpSecrets
