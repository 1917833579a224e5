#pragma once

// A CUPS server of the test's own, for a program that prints onto a
// printer: cupsd with its own configuration in `folder` (a local socket
// there, its own server root, spool, cache, state, temporary folder, logs
// and printcap), which nobody else reaches, and which runs as the test's
// user or, for root, as cupsd's default user for its helpers. It keeps the
// documents of its jobs (PreserveJobFiles), so that a test reads what a
// job held from the spool; a queue's file device stays empty (the spool is
// what a printer would have been sent).
//
//   CupsServer cups(folder);
//   QVERIFY2(cups.start(), qPrintable(cups.error()));
//   QVERIFY2(cups.addQueue("office"), …);  // raw, a file device, the default
//   program.setProcessEnvironment(cups.environment(home));
//   … cups.jobs(CupsServer::Completed), cups.spooled()
//
// The tools (lpadmin, cupsreject, ipptool) reach it through CUPS_SERVER,
// and so does the program (environment()); a HOME without ~/.cups.

#include "EndsWithSuite.h"
#include "Patience.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <csignal>
#include <grp.h>
#include <unistd.h>

class CupsServer {
public:
    explicit CupsServer(QString folder) : mFolder(std::move(folder)) {}
    ~CupsServer() { stop(); }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    QString socket() const { return path(QStringLiteral("cups.sock")); }
    QString spool() const { return path(QStringLiteral("spool")); }
    QString device() const { return path(QStringLiteral("device")); }
    const QString& error() const { return mError; }
    // A line of cupsd.conf beside the server's own (a limit, say), for a
    // server started after it.
    void addConfiguration(const QString& line) { mConfiguration += line + QLatin1Char('\n'); }

    // Writes the configuration and starts cupsd; true once it answers on
    // its socket (lpstat -r), for as long as that takes (said once a
    // minute; given up, the server killed, when the suite's time is nearly
    // spent).
    bool start() {
        for (const char* sub : {"root", "spool", "cache", "state", "tmp", "log", "home"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        QFile(device()).open(QIODevice::WriteOnly);
        // The administrator's group: the test's own (root's for root).
        const group* own = ::getgrgid(::getgid());
        const QString systemGroup = own ? QString::fromLocal8Bit(own->gr_name) : QString();
        const QByteArray files =
            QStringLiteral("ServerRoot %1\n"
                           "RequestRoot %2\n"
                           "CacheDir %3\n"
                           "StateDir %4\n"
                           "TempDir %5\n"
                           "AccessLog %6/access_log\n"
                           "ErrorLog %6/error_log\n"
                           "PageLog %6/page_log\n"
                           "Printcap %7\n"
                           "FileDevice Yes\n"
                           "SystemGroup %8\n")
                .arg(path(QStringLiteral("root")), spool(), path(QStringLiteral("cache")),
                     path(QStringLiteral("state")), path(QStringLiteral("tmp")),
                     path(QStringLiteral("log")), path(QStringLiteral("printcap")), systemGroup)
                .toUtf8();
        // Everyone on the socket may do everything: nobody else reaches it.
        const QByteArray server = QStringLiteral("Listen %1\n"
                                                 "LogLevel info\n"
                                                 "Browsing No\n"
                                                 "WebInterface No\n"
                                                 "DefaultAuthType None\n"
                                                 "PreserveJobFiles Yes\n"
                                                 "PreserveJobHistory Yes\n"
                                                 "MaxJobs 0\n"
                                                 "<Location />\n  Order allow,deny\n"
                                                 "  Allow all\n</Location>\n"
                                                 "<Policy default>\n"
                                                 "  JobPrivateAccess all\n"
                                                 "  JobPrivateValues none\n"
                                                 "  SubscriptionPrivateAccess all\n"
                                                 "  SubscriptionPrivateValues none\n"
                                                 "  <Limit All>\n    Order deny,allow\n"
                                                 "  </Limit>\n</Policy>\n")
                                      .arg(socket())
                                      .toUtf8() +
                                  mConfiguration.toUtf8();
        if (!write(QStringLiteral("cups-files.conf"), files) ||
            !write(QStringLiteral("cupsd.conf"), server))
            return fail(QStringLiteral("cannot write the configuration in ") + mFolder);
        mDaemon.setProcessEnvironment(environment());
        // It ends with the suite, however the suite ends (a timeout's kill).
        EndsWithSuite::arrange(mDaemon);
        mDaemon.setProcessChannelMode(QProcess::MergedChannels);
        mDaemon.start(QStringLiteral("/usr/sbin/cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       path(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                       path(QStringLiteral("cups-files.conf"))});
        if (!mDaemon.waitForStarted(-1)) // it starts, or fails to
            return fail(QStringLiteral("cupsd does not start: ") + mDaemon.errorString());
        // Until it answers; a cupsd that ends says why in its log.
        Patience::Watch watch("cupsd to answer on " + socket().toLocal8Bit(), __FILE__, __LINE__);
        while (mDaemon.state() == QProcess::Running) {
            QString out;
            if (tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out) &&
                out.contains(QStringLiteral("is running")))
                return true;
            if (!watch.goOn()) {
                qWarning("%s:%d: %s", watch.file(), watch.line(), watch.failure().constData());
                stop();
                return fail(QStringLiteral("cupsd never answered: ") + mError + log());
            }
            mDaemon.waitForFinished(100);
        }
        return fail(QStringLiteral("cupsd ended: ") + QString::fromUtf8(mDaemon.readAll()) + log());
    }

    void stop() {
        if (mDaemon.state() == QProcess::NotRunning)
            return;
        mDaemon.terminate();
        // Clean-up: a server that does not end at its SIGTERM is killed
        // after a while; nothing is checked here.
        if (!mDaemon.waitForFinished(30000)) {
            mDaemon.kill();
            mDaemon.waitForFinished(-1); // killed, it ends: no bound needed
        }
    }

    // The environment of the program and of the tools: this server, and a
    // home of its own without ~/.cups (whose client.conf or lpoptions would
    // choose another server or other options).
    QProcessEnvironment environment(const QString& home = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        env.insert(QStringLiteral("HOME"), home.isEmpty() ? path(QStringLiteral("home")) : home);
        env.remove(QStringLiteral("PRINTER"));
        env.remove(QStringLiteral("LPDEST"));
        return env;
    }

    // A raw queue onto the file device, accepting jobs, the default printer.
    bool addQueue(const QString& name) {
        return tool(QStringLiteral("/usr/sbin/lpadmin"),
                    {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("file://") + device(), QStringLiteral("-m"),
                     QStringLiteral("raw")}) &&
               tool(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), name});
    }
    // A queue that prints in colour or grey (print-color-mode color or
    // monochrome, from its driver's description's colour models), onto the
    // file device; its driver passes the PDF on as it came.
    bool addColourQueue(const QString& name) {
        const QString description = path(name + QStringLiteral(".ppd"));
        if (!write(name + QStringLiteral(".ppd"), kColourDriver))
            return fail(QStringLiteral("cannot write ") + description);
        return tool(QStringLiteral("/usr/sbin/lpadmin"),
                    {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("file://") + device(), QStringLiteral("-P"), description});
    }
    bool removeQueue(const QString& name) {
        return tool(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), name});
    }
    bool reject(const QString& name) {
        return tool(QStringLiteral("/usr/sbin/cupsreject"), {name});
    }
    bool accept(const QString& name) {
        return tool(QStringLiteral("/usr/sbin/cupsaccept"), {name});
    }
    // Every job of the server's, kept or not, and the documents it keeps.
    bool cancelAll() {
        if (!tool(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x")}))
            return false;
        return true;
    }

    enum Which { Completed, NotCompleted };
    using Job = QHash<QString, QString>; // attribute name → value as ipptool shows it
    // The jobs of every queue, with all their attributes; empty with error()
    // when the server did not answer.
    QList<Job> jobs(Which which) {
        QList<Job> found;
        const QByteArray list = "{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                                " ATTR charset attributes-charset utf-8\n"
                                " ATTR naturalLanguage attributes-natural-language en\n"
                                " ATTR uri printer-uri $uri\n"
                                " ATTR keyword which-jobs $which\n"
                                " ATTR keyword requested-attributes job-id\n}\n";
        const QList<Job> ids = ipp(list, {QStringLiteral("which=") +
                                          (which == Completed ? QStringLiteral("completed")
                                                              : QStringLiteral("not-completed"))});
        const QByteArray one = "{\n OPERATION Get-Job-Attributes\n GROUP operation-attributes-tag\n"
                               " ATTR charset attributes-charset utf-8\n"
                               " ATTR naturalLanguage attributes-natural-language en\n"
                               " ATTR uri printer-uri $uri\n"
                               " ATTR integer job-id $job\n"
                               " ATTR keyword requested-attributes all\n}\n";
        for (const Job& id : ids) {
            if (!id.contains(QStringLiteral("job-id")))
                continue;
            const QList<Job> job = ipp(one, {QStringLiteral("job=") + id.value("job-id")});
            if (!job.isEmpty())
                found.append(job.first());
        }
        return found;
    }

    // The documents the spool keeps (d<job>-<n>), by their paths.
    QStringList spooled() const {
        QStringList files;
        for (const QString& name :
             QDir(spool()).entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
            files.append(QDir(spool()).filePath(name));
        return files;
    }
    // The document of job `id` in the spool; empty when it keeps none.
    QString document(const QString& id) const {
        const QString file = QDir(spool()).filePath(
            QStringLiteral("d%1-001").arg(id.toInt(), 5, 10, QLatin1Char('0')));
        return QFile::exists(file) ? file : QString();
    }

    QString log() const {
        QFile file(path(QStringLiteral("log/error_log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs a CUPS tool on this server; false (error() saying why) when it
    // failed. Its end is waited for as long as it takes (a server that does
    // not answer holds it: said once a minute; given up, the tool killed,
    // when the suite's time is nearly spent).
    bool tool(const QString& program, const QStringList& arguments, QString* out = nullptr) {
        QProcess run;
        run.setProcessEnvironment(environment());
        EndsWithSuite::arrange(run);
        run.start(program, arguments);
        const QString call = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        if (!Patience::ended(run, call.toLocal8Bit(), __FILE__, __LINE__)) {
            if (run.state() != QProcess::NotRunning) {
                run.kill();
                run.waitForFinished(-1); // killed, it ends: no bound needed
            }
            return fail(call + QStringLiteral(": never ended, or did not start: ") +
                        run.errorString());
        }
        const QString said = QString::fromUtf8(run.readAllStandardOutput());
        if (out)
            *out = said;
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return fail(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                        QStringLiteral(": ") + said +
                        QString::fromUtf8(run.readAllStandardError()) + run.errorString());
        return true;
    }

private:
    QString path(const QString& name) const { return QDir(mFolder).filePath(name); }
    bool write(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    }
    bool fail(const QString& why) {
        mError = why;
        return false;
    }

    // Asks the server with ipptool; each group of the answer as one Job.
    QList<Job> ipp(const QByteArray& request, const QStringList& variables) {
        const QString file = path(QStringLiteral("request.test"));
        if (!write(QStringLiteral("request.test"), request)) {
            fail(QStringLiteral("cannot write ") + file);
            return {};
        }
        QStringList arguments{QStringLiteral("-tv")};
        for (const QString& variable : variables)
            arguments << QStringLiteral("-d") << variable;
        arguments << QStringLiteral("ipp://") +
                         QString::fromLatin1(QUrl::toPercentEncoding(socket())) +
                         QStringLiteral("/")
                  << file;
        QString out;
        if (!tool(QStringLiteral("ipptool"), arguments, &out))
            return {};
        static const QRegularExpression attribute(
            QStringLiteral("^\\s+([A-Za-z][\\w-]*) \\(([^)]*)\\) = ?(.*)$"));
        QList<Job> groups;
        Job group;
        bool received = false;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("RECEIVED:"))) {
                received = true;
                continue;
            }
            if (!received)
                continue;
            if (line.trimmed() == QLatin1String("-- separator --")) {
                groups.append(group);
                group.clear();
                continue;
            }
            const QRegularExpressionMatch match = attribute.match(line);
            if (match.hasMatch())
                group.insert(match.captured(1), match.captured(3));
        }
        if (!group.isEmpty())
            groups.append(group);
        return groups;
    }

    static constexpr const char* kColourDriver =
        "*PPD-Adobe: \"4.3\"\n"
        "*FormatVersion: \"4.3\"\n"
        "*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n"
        "*PCFileName: \"COLOUR.PPD\"\n"
        "*Manufacturer: \"Pawtrail tests\"\n"
        "*Product: \"(Colour or grey)\"\n"
        "*ModelName: \"Colour or grey\"\n"
        "*ShortNickName: \"Colour or grey\"\n"
        "*NickName: \"Colour or grey\"\n"
        "*PSVersion: \"(3010.000) 0\"\n"
        "*LanguageLevel: \"3\"\n"
        "*ColorDevice: True\n"
        "*DefaultColorSpace: RGB\n"
        "*FileSystem: False\n"
        "*Throughput: \"1\"\n"
        "*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n"
        "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 -\"\n"
        "*OpenUI *PageSize/Media Size: PickOne\n"
        "*OrderDependency: 10 AnySetup *PageSize\n"
        "*DefaultPageSize: A4\n"
        "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*CloseUI: *PageSize\n"
        "*OpenUI *PageRegion: PickOne\n"
        "*OrderDependency: 10 AnySetup *PageRegion\n"
        "*DefaultPageRegion: A4\n"
        "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*CloseUI: *PageRegion\n"
        "*DefaultImageableArea: A4\n"
        "*ImageableArea A4/A4: \"0 0 595 842\"\n"
        "*DefaultPaperDimension: A4\n"
        "*PaperDimension A4/A4: \"595 842\"\n"
        "*OpenUI *ColorModel/Color Mode: PickOne\n"
        "*OrderDependency: 10 AnySetup *ColorModel\n"
        "*DefaultColorModel: RGB\n"
        "*ColorModel RGB/Color: \"\"\n"
        "*ColorModel Gray/Grayscale: \"\"\n"
        "*CloseUI: *ColorModel\n";

    QString mFolder;
    QString mConfiguration;
    QProcess mDaemon;
    QString mError;
};
