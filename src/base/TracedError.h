#pragma once

// The base of the program's own errors: a std::runtime_error that remembers
// where it was made. The call stack is kept as raw return addresses, which is
// cheap; names are looked up only when a bug report asks for them.

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

class TracedError : public std::runtime_error {
public:
    explicit TracedError(const std::string& what);
    explicit TracedError(const char* what);
    explicit TracedError(const QString& what);

    // The return addresses of the call stack at construction, innermost first.
    const std::vector<void*>& stackAddresses() const;
    // The same frames with their names, one text per frame in the form
    // "module(symbol+offset) [address]"; the symbol is missing for functions that
    // the module does not export.
    QStringList stackFrames() const;

    // The return addresses of the calling thread's stack, innermost first.
    static std::vector<void*> captureStack();
    // Names for `addresses` as stackFrames() gives them.
    static QStringList symbolize(const std::vector<void*>& addresses);

private:
    // Shared, so that copying the error (as throwing does) stays cheap and
    // cannot fail.
    std::shared_ptr<const std::vector<void*>> m_stack;
};

// The readable name of a C++ type ("ModernPreferences::PreferencesError").
QString demangledTypeName(const std::type_info& type);

// Raised by a failed assertion; its message becomes the "Other Messages" of
// the bug report.
class QRV_AssertFailedException : public TracedError {
public:
    // An empty message leaves the error's text empty, as the base gives it.
    explicit QRV_AssertFailedException(const QString& message = {});
};

namespace QRV_Debug {

// The assertion hook. In the program it has no effect: it neither tests the
// condition nor raises.
inline void Assert(bool condition, const QString& message) {
    (void)condition;
    (void)message;
}

} // namespace QRV_Debug
