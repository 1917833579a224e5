#include "base/TracedError.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace {

// Deep enough for nested event loops; 1 KB per error.
constexpr int kMaxFrames = 128;

const std::vector<void*>& emptyStack() {
    static const std::vector<void*> empty;
    return empty;
}

} // namespace

TracedError::TracedError(const std::string& what) : std::runtime_error(what) {
    try {
        m_stack = std::make_shared<const std::vector<void*>>(captureStack());
    } catch (...) {
        // Out of memory while making an error: it goes on without its stack.
    }
}

TracedError::TracedError(const char* what) : TracedError(std::string(what ? what : "")) {}

TracedError::TracedError(const QString& what) : TracedError(what.toStdString()) {}

const std::vector<void*>& TracedError::stackAddresses() const {
    return m_stack ? *m_stack : emptyStack();
}

QStringList TracedError::stackFrames() const {
    return symbolize(stackAddresses());
}

std::vector<void*> TracedError::captureStack() {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    return std::vector<void*>(frames, frames + (count > 0 ? count : 0));
}

QStringList TracedError::symbolize(const std::vector<void*>& addresses) {
    QStringList names;
    if (addresses.empty())
        return names;
    // A return address points behind its call, which may already be the next
    // function when the call was the last instruction: look one byte back.
    std::vector<void*> calls(addresses);
    for (std::size_t i = 1; i < calls.size(); ++i)
        calls[i] = static_cast<char*>(calls[i]) - 1;
    char** symbols = ::backtrace_symbols(calls.data(), int(calls.size()));
    if (!symbols)
        return names;
    for (std::size_t i = 0; i < calls.size(); ++i)
        names.append(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return names;
}

QString demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || !name)
        return QString::fromLatin1(type.name());
    const QString readable = QString::fromUtf8(name);
    std::free(name);
    return readable;
}

QRV_AssertFailedException::QRV_AssertFailedException(const QString& message)
    : TracedError(message) {}
