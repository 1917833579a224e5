#pragma once

// The one instance of a replaceable part of the program (the dialog factory,
// the report printer): the program's own, unless another one (a test's
// double) is installed over it.

#include "app/AppCore.h"

#include <utility>

template <typename T> class InstalledInstance {
public:
    // The installed instance, else the program's own; raises NilObjectError
    // with `missing` when there is neither.
    static T& get(const char* missing) {
        if (T* instance = kept().installed)
            return *instance;
        if (T* instance = kept().own)
            return *instance;
        throw NilObjectError(missing);
    }
    // Installs `instance` (not owned) and answers the one it replaces;
    // nullptr brings back the program's own.
    static T* install(T* instance) { return std::exchange(kept().installed, instance); }
    // The program's own instance (not owned; nullptr: none any more).
    static void setProgramOwn(T* instance) { kept().own = instance; }

private:
    struct Slots {
        T* installed = nullptr;
        T* own = nullptr;
    };
    static Slots& kept() {
        static Slots instances;
        return instances;
    }
};
