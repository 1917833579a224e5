#include "base/Services.h"

#include "base/DatabaseError.h"
#include "base/Links.h"
#include "base/SystemUser.h"
#include "text/strings/GeneralStrings.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

// Used before the desktop installs its own and by programs without a screen
// (the fixture generator, the benchmarks): it shows nothing and answers as a
// person pressing Return would.
class SilentServices final : public Services {
public:
    void beep() override {}
    void message(const QString&, const QString&, Icon) override {}
    int alert(Icon, const QString&, const QString&, const QString&, const QString&,
              const QString&) override {
        return Action;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }

protected:
    bool launch(const QUrl&) override { return false; }
};

SilentServices gSilent;
Services* gCurrent = &gSilent;

} // namespace

void Services::writeFailed(const QString& line, const DatabaseError& error, Icon icon) {
    constexpr int kFull = 13;          // SQLITE_FULL
    // Shift binds tighter than or, so this is 1024 + 8 = 1032. It is an extended code, hence the
    // comparison with code() below and not with primaryCode().
    constexpr int kMoved = 8 | 4 << 8; // SQLITE_READONLY_DBMOVED
    const int cause = error.systemErrno();
    QString explanation;
    // The first match wins, so a full disk is named ahead of the other causes. When nothing
    // matches, or a refused write has no folder to name, the explanation stays empty and the
    // message is still shown.
    if (error.primaryCode() == kFull || cause == ENOSPC || cause == EDQUOT)
        explanation = Strings::kError_DatabaseDiskFull();
    else if (error.code() == kMoved)
        explanation = Strings::kError_DatabaseMoved();
    else if ((cause == EACCES || cause == EPERM || cause == EROFS) && !error.folder().isEmpty())
        explanation =
            Strings::kError_DatabaseNoWrite().arg(QDir::toNativeSeparators(error.folder()));
    message(line + error.message(), explanation, icon);
}

bool Services::openUrl(const QUrl& url) {
    if (!Links::allowed(url)) {
        beep();
        return false;
    }
    return launch(url);
}

bool Services::riskyQuestion(Icon icon, const QString& text, const QString& explanation,
                             const QString& proceed, const QString& cancel) {
    // The cancel text takes the action place and the proceeding one the alternate, so Return, or
    // the silent object's fixed Action, answers false.
    return alert(icon, text, explanation, cancel, {}, proceed) == Alternate;
}

QString Services::userFullName() const {
    return SystemUser::fullName();
}

bool Services::openFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        beep();
        return false;
    }
    // The path is made absolute because a relative one would give a URL without its folder.
    return launch(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString Services::errorLine(const QString& text, const QString& explanation) {
    return QStringLiteral("Pawtrail: ") +
           (explanation.isEmpty() ? text : text + QLatin1Char(' ') + explanation);
}

void Services::errorOutput(const QString& text, const QString& explanation) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(errorLine(text, explanation)));
    std::fflush(stderr);
}

Services& Services::get() {
    return *gCurrent;
}

Services* Services::install(Services* services) {
    // The silent object is reported as nullptr, which install() turns back into it, so handing the
    // result back later restores the earlier state. Ownership is not taken: the object must
    // outlive its time as the current one.
    Services* previous = gCurrent == &gSilent ? nullptr : gCurrent;
    gCurrent = services ? services : &gSilent;
    return previous;
}

// Must never be passed to install(): target() would then return this same object and each call
// would recurse without end.
class Services::Installed final : public Services {
public:
    void beep() override { target().beep(); }
    void message(const QString& text, const QString& explanation, Icon icon) override {
        target().message(text, explanation, icon);
    }
    int alert(Icon icon, const QString& text, const QString& explanation, const QString& action,
              const QString& cancel, const QString& alternate) override {
        return target().alert(icon, text, explanation, action, cancel, alternate);
    }
    bool riskyQuestion(Icon icon, const QString& text, const QString& explanation,
                       const QString& proceed, const QString& cancel) override {
        return target().riskyQuestion(icon, text, explanation, proceed, cancel);
    }
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override {
        return target().saveFileName(title, suggestedPath, filter);
    }
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override {
        return target().openFileName(title, folder, filter);
    }
    QDateTime now() const override { return target().now(); }
    QString userFullName() const override { return target().userFullName(); }
    void endUnattended() override { target().endUnattended(); }
    bool unattended() const override { return target().unattended(); }

protected:
    // Calling the protected launch() on another object compiles because this class is nested in
    // Services.
    bool launch(const QUrl& url) override { return target().launch(url); }

private:
    static Services& target() { return *gCurrent; }
};

Services& Services::installed() {
    static Installed forwarder;
    return forwarder;
}
