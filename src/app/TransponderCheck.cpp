#include "app/TransponderCheck.h"

#include "base/Guard.h"
#include "base/InstallSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

TransponderCheck::TransponderCheck(QObject* parent) : QObject(parent) {}

TransponderCheck::~TransponderCheck() = default;

QString TransponderCheck::chipNumber(const QString& fieldText) {
    QString chip = fieldText;
    chip.remove(QLatin1Char(' '));
    return chip;
}

QUrl TransponderCheck::address(const QString& host, const QString& chip, const QString& ref) {
    if (host.isEmpty())
        return {};
    QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    // Only a host and a port: the scheme and the path are the program's.
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    url.setPath(kPath);
    // Every character that is not plainly safe is percent-encoded, so that a
    // stored number holding "&", "#" or "+" stays one parameter.
    QUrlQuery query;
    query.setQuery(QStringLiteral("TransponderNr=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(chip)) + QStringLiteral("&ref=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(ref)));
    url.setQuery(query);
    return url;
}

TransponderCheck::Outcome TransponderCheck::outcomeOf(const QByteArray& body) {
    const QString text = QString::fromUtf8(body);
    if (text.compare(QLatin1String("Invalid"), Qt::CaseInsensitive) == 0)
        return Outcome::Invalid;
    if (text.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return Outcome::NotRegistered;
    if (text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        return Outcome::Registered;
    return Outcome::Problem;
}

void TransponderCheck::setExtraAuthorities(const QList<QSslCertificate>& authorities) {
    mExtraAuthorities = authorities;
}

TransponderCheck::Outcome TransponderCheck::check(const QString& fieldText) {
    QString host;
    QString ref;
    try {
        host = InstallSettings::value(QString::fromLatin1(InstallSettings::kTransponderCheckHost));
        ref = InstallSettings::value(QString::fromLatin1(InstallSettings::kTransponderCheckRef));
    } catch (const InstallSettings::SettingsError&) {
        return Outcome::NotSetUp; // the start has checked the file; it changed since
    }
    return check(fieldText, host, ref);
}

TransponderCheck::Outcome TransponderCheck::check(const QString& fieldText, const QString& host,
                                                  const QString& ref) {
    // The number's length first: a wrong one is the user's to mend,
    // whether or not the look-up is set up.
    const QString chip = chipNumber(fieldText);
    if (chip.toUcs4().size() != 15)
        return Outcome::WrongLength;
    const QUrl url = address(host, chip, ref);
    if (!url.isValid())
        return Outcome::NotSetUp;
    return ask(url);
}

TransponderCheck::Outcome TransponderCheck::ask(const QUrl& url) {
    if (!mNetwork)
        mNetwork = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!mExtraAuthorities.isEmpty())
        tls.addCaCertificates(mExtraAuthorities);
    request.setSslConfiguration(tls); // the peer is verified, as by default
    request.setTransferTimeout(int(Timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = mNetwork->get(request);
    reply->setReadBufferSize(kMaxAnswerSize + 1);
    bool tooLarge = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    Guard::connect(reply, &QNetworkReply::readyRead, reply, [reply, &tooLarge] {
        if (reply->bytesAvailable() > kMaxAnswerSize) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(int(Timeout.count()));
    // The answer is waited for; the window is drawn meanwhile, but takes no
    // input.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    Outcome outcome = Outcome::Problem;
    if (!tooLarge && reply->error() == QNetworkReply::NoError)
        outcome = outcomeOf(reply->readAll());
    reply->deleteLater();
    return outcome;
}
