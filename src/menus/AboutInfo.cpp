#include "menus/AboutInfo.h"

#include <QSysInfo>

namespace AboutInfo {

namespace {

// How far the word may reach on either side of the anchor, the anchor
// counted on both sides.
constexpr int kReach = 150;

bool isDelimiter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool startsWithScheme(const QString& word) {
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        if (word.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

Link linkAt(const QString& text, int position) {
    // 0-based index of the anchor: the character just before the position.
    const int anchor = position - 1;
    if (anchor < 0 || anchor >= text.size() || isDelimiter(text.at(anchor)))
        return {};
    int begin = anchor;
    const int earliest = qMax(0, anchor - (kReach - 1));
    while (begin > earliest && !isDelimiter(text.at(begin - 1)))
        --begin;
    int end = anchor; // inclusive
    const int latest = qMin(int(text.size()) - 1, anchor + (kReach - 1));
    while (end < latest && !isDelimiter(text.at(end + 1)))
        ++end;
    const QString word = text.mid(begin, end - begin + 1);
    if (!startsWithScheme(word))
        return {};
    return {word, begin};
}

QString processorText(bool isARM, int translated, const QString& architecture) {
    if (isARM)
        return QStringLiteral("ARM64");
    if (translated == 1)
        return QStringLiteral("Intel version on ARM CPU.");
    if (architecture == QLatin1String("x86_64") || architecture == QLatin1String("i386"))
        return QStringLiteral("Intel");
    // Not every build runs on one of the two: a POWER or RISC-V build says so
    // rather than claim an Intel processor.
    return architecture;
}

QString processorText() {
    const QString architecture = QSysInfo::currentCpuArchitecture();
    return processorText(architecture == QLatin1String("arm64"), 0, architecture);
}

QString versionLine(const QString& version, int build, const QString& from,
                    const QDateTime& buildDate, const QLocale& locale) {
    // Plain digits: no grouping, whatever the locale.
    return QStringLiteral("Version ") + version + QStringLiteral(" (Build ") +
           QString::number(build) + QStringLiteral(") ") + from + QLatin1Char(' ') +
           locale.toString(buildDate.toLocalTime().date(), QLocale::ShortFormat);
}

QDateTime buildDate() {
    return QDateTime::fromSecsSinceEpoch(qint64(PAWTRAIL_BUILD_EPOCH), Qt::UTC);
}

QString systemVersion() {
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
}

QString infoText(const QString& text, const QString& supportEmail, const QString& homepage) {
    QString web = homepage.trimmed();
    if (!web.isEmpty() && !web.contains(QLatin1String("://")))
        web.prepend(QStringLiteral("https://"));
    QString filled = text;
    filled.replace(QStringLiteral("$SupportEmail$"),
                   QStringLiteral("mailto:") + supportEmail.trimmed());
    filled.replace(QStringLiteral("$Homepage$"), web);
    return filled;
}

} // namespace AboutInfo
