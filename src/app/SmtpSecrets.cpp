/*
 * Keeps SMTP passwords in the keychain, with the database column as the fallback. load() tries the
 * store first and decodes the column when that yields nothing. keep() puts the password into the
 * store and answers the column text, which the caller has to write into the row itself.
 */
#include "app/SmtpSecrets.h"

#include "app/AppCore.h"

QString KeychainSecrets::service() {
    return AppCore::kBundleId + QStringLiteral(".smtp");
}

QString KeychainSecrets::get(const QString& account) {
    return AppCore::Keychain_GetPassword(service(), account);
}

void KeychainSecrets::set(const QString& account, const QString& password) {
    AppCore::Keychain_SetPassword(service(), account, password);
}

void KeychainSecrets::remove(const QString& account) {
    AppCore::Keychain_DeleteItem(service(), account);
}

namespace SmtpSecrets {

namespace {
SecretStore*& installed() {
    static SecretStore* store = nullptr;
    return store;
}
} // namespace

SecretStore& store() {
    static KeychainSecrets keychain;
    SecretStore* other = installed();
    return other ? *other : keychain;
}

// The pointer is only borrowed: whoever installs a store keeps it alive until another one replaces
// it.
SecretStore* install(SecretStore* store) {
    SecretStore* previous = installed();
    installed() = store;
    return previous;
}

QString toBase64(const QString& password) {
    if (password.isEmpty())
        return {};
    return QString::fromLatin1(password.toUtf8().toBase64()); // one line, "=" padded
}

QString fromBase64(const QString& column) {
    return QString::fromUtf8(QByteArray::fromBase64(column.toLatin1()));
}

Loaded load(SecretStore& store, const QString& guid, const QString& column) {
    Loaded loaded;
    loaded.column = column;
    if (!guid.isEmpty()) {
        try {
            loaded.password = store.get(guid);
            // An empty item counts as none, so the column is tried next and readFailed stays
            // false.
            if (!loaded.password.isEmpty())
                return loaded;
        } catch (const KeychainError&) {
            loaded.readFailed = true;
        }
    }
    loaded.password = fromBase64(column);
    return loaded;
}

Stored keep(SecretStore& store, const QString& guid, const QString& password) {
    if (password.isEmpty())
        return {};
    try {
        store.set(guid, password);
        // The empty column replaces an older Base64 copy when the caller saves the row.
        return {};
    } catch (const KeychainError&) {
        return {toBase64(password), true};
    }
}

bool forget(SecretStore& store, const QString& guid) {
    try {
        // An item that is already gone raises nothing, so this answers true.
        store.remove(guid);
        return true;
    } catch (const KeychainError&) {
        return false;
    }
}

} // namespace SmtpSecrets
