#pragma once

// What the About window shows, worked out without a window: the link under
// the caret of its information text, the version line, the system and
// processor lines and the information text with the installation's addresses.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace AboutInfo {

// The word around a caret or selection start in the information text, when
// it is a link the system may be asked to open.
struct Link {
    QString url;    // the word as it stands (punctuation touching it included)
    int start = -1; // its first character (0-based) in the text
    bool isLink() const { return !url.isEmpty(); }
};

// The link rule. `position` is the number of characters before the selection
// start (0: before the first character). The anchor is the character just
// before that position; from it a word is taken backwards and forwards up to
// the nearest blank, carriage return or line feed, at most 150 characters each
// way. The word is a link when it begins with "http://", "https://" or
// "mailto:" in any letter case. Nothing is trimmed.
Link linkAt(const QString& text, int position);

// "ARM64" for an ARM build, "Intel version on ARM CPU." for an Intel build
// that runs translated (`translated` is exactly 1), "Intel" for an Intel
// build; any other processor shows its architecture's name as given.
QString processorText(bool isARM, int translated, const QString& architecture);
// The same for the processor the program runs on (Linux runs no Intel
// program translated on ARM, so it is never "translated").
QString processorText();

// "Version 3.2.2 (Build 44) from 17.12.26": the version, the build number
// in plain digits, the word `from` and the build day in the locale's short
// form.
QString versionLine(const QString& version, int build, const QString& from,
                    const QDateTime& buildDate, const QLocale& locale = QLocale());

// When the program was built: the build's SOURCE_DATE_EPOCH, else the moment
// the build was configured.
QDateTime buildDate();

// The operating system's name and version with its kernel in parentheses.
QString systemVersion();

// The information text with "$SupportEmail$" as a mailto: link and
// "$Homepage$" as a web address (https:// added when it has no scheme), so
// that the link rule finds both.
QString infoText(const QString& text, const QString& supportEmail, const QString& homepage);

} // namespace AboutInfo
