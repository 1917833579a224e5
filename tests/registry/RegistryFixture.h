#pragma once

// What the registry tests share: a certificate authority and server
// certificates made by openssl (one for this computer, one for another
// host, and one of an authority nobody trusts), the fake registry on each,
// the client trusting the test's authority through its test hook, a
// registry that never answers, Qt's pool held to one thread, and the
// installation settings that point the program at a registry.

#include "FakeRegistry.h"
#include "TestHome.h"

#include "base/InstallSettings.h"
#include "registry/RegistryClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThreadPool>

#include <memory>

// The vendor password of the tests: characters a query must encode.
inline const QString kVendorPassword = QStringLiteral("Pa55&word+Key=20 x%2B");

// The captured output of Qt's message handler (warnings, debug output).
inline QStringList& capturedMessages() {
    static QStringList messages;
    return messages;
}

inline void captureQtMessages() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            capturedMessages().append(text);
            if (previous)
                previous(type, context, text);
        });
}

// How many registry connections have a request under way, among the
// application object's children and those of `others`. Every request of the
// registry dialogs goes through a RegistryConnection: when none is busy right
// after a command, the command sent nothing, and no answer can come later.
inline int busyConnections(const QList<QObject*>& others = {}) {
    QList<Registry::RegistryConnection*> connections =
        QCoreApplication::instance()->findChildren<Registry::RegistryConnection*>();
    for (QObject* other : others)
        connections += other->findChildren<Registry::RegistryConnection*>();
    int busy = 0;
    for (const Registry::RegistryConnection* connection : std::as_const(connections))
        busy += connection->isBusy() ? 1 : 0;
    return busy;
}

class RegistryServers {
public:
    bool start(QString* error) {
        if (!trusted.make() || !trusted.makeServer("otherhost", "DNS:registry.example")) {
            *error = trusted.error();
            return false;
        }
        if (!untrusted.make()) {
            *error = untrusted.error();
            return false;
        }
        registry = std::make_unique<FakeRegistry>(trusted);
        otherHost = std::make_unique<FakeRegistry>(trusted, QStringLiteral("otherhost"));
        stranger = std::make_unique<FakeRegistry>(untrusted);
        for (FakeRegistry* server : {registry.get(), otherHost.get(), stranger.get()}) {
            if (!server->start()) {
                *error = server->error();
                return false;
            }
        }
        Registry::setTestAuthority(trusted.path(QStringLiteral("ca.pem")));
        return true;
    }

    // An address where nothing listens.
    static QString closedAddress() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("https://127.0.0.1:%1").arg(port);
    }

    TestCertificates trusted;
    TestCertificates untrusted;
    std::unique_ptr<FakeRegistry> registry;  // the registry of the tests
    std::unique_ptr<FakeRegistry> otherHost; // trusted, but for registry.example
    std::unique_ptr<FakeRegistry> stranger;  // an authority the program does not trust
};

// A registry that takes every connection and never says a word, not even
// the first word of TLS: whatever asks it waits until it gives up itself.
// Its connections are taken by the test's event loop.
class SilentRegistry {
public:
    SilentRegistry() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_taken;
                m_sockets.append(socket);
            }
        });
    }
    QString address() const {
        return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // Connections taken until now, and those the other side has not closed.
    int taken() const { return m_taken; }
    int open() const {
        int open = 0;
        for (const QPointer<QTcpSocket>& socket : m_sockets) {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                ++open;
        }
        return open;
    }

private:
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_taken = 0;
};

// Qt's global pool held to one thread, as one processor gives it
// (`taskset -c 0`), until the end of the scope, a failed check's too. Qt's
// painting splits its work into that pool and waits for it: a paint there
// ends only once nothing else holds the pool's one thread.
class QtPoolOfOne {
public:
    QtPoolOfOne() : m_threads(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~QtPoolOfOne() { QThreadPool::globalInstance()->setMaxThreadCount(m_threads); }
    QtPoolOfOne(const QtPoolOfOne&) = delete;
    QtPoolOfOne& operator=(const QtPoolOfOne&) = delete;

private:
    const int m_threads;
};

// The installation settings of `home`: the registry at `address`, the
// vendor's account (an empty password is left out); false when the file
// could not be written.
[[nodiscard]] inline bool writeRegistrySettings(const TestHome& home, const QString& address,
                                                const QString& password = kVendorPassword) {
    QFile file(home.settingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "[General]\n";
    if (!address.isEmpty())
        text += "tasso_RegistryAddress=" + address.toUtf8() + "\n";
    if (!password.isEmpty())
        text += "tasso_VendorPassword=\"" + password.toUtf8() + "\"\n";
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    InstallSettings::reload();
    return written;
}
