/*
 * Talks to the registry in two ways. fetchStaticTexts() is a blocking libcurl transfer that a
 * FetchStop can end early; RegistryConnection sends JSON through Qt and reports the outcome by
 * signal. Both cap the answer at kMaxAnswerSize, verify certificates, follow no redirect and use
 * the test overrides held in the globals below. Around them stand the functions that build request
 * bodies, sort answers into kinds with readAnswer() and prepare them for the log without the
 * registration key.
 */
#include "registry/RegistryClient.h"

#include "base/Guard.h"
#include "base/InstallSettings.h"
#include "base/Services.h"
#include "text/strings/RegistryStrings.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QUrlQuery>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

namespace Registry {

namespace {

using ordered_json = nlohmann::ordered_json;

// These four globals have no lock, so they must be set before a fetch or a connection is running.
// For the times, 0 or less selects the built-in constant.
QString gTestAuthority;
int gStaticConnect = 0;
int gStaticTotal = 0;
int gRequest = 0;

int staticConnectTimeout() {
    return gStaticConnect > 0 ? gStaticConnect : kStaticConnectTimeout;
}
int staticTotalTimeout() {
    return gStaticTotal > 0 ? gStaticTotal : kStaticTotalTimeout;
}
int requestTimeout() {
    return gRequest > 0 ? gRequest : kRequestTimeout;
}

// How far ahead of the connection the network layer is asked to read: an
// answer is read as it arrives, so what it holds stays in the order of
// kMaxAnswerSize however long the answer.
constexpr qint64 kReadAhead = 64 * 1024;

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString lineEnd() {
    return QStringLiteral("\n"); // the platform's native line end
}

// A JSON integer as a 64-bit number; nothing for any other type.
std::optional<qint64> integerOf(const ordered_json& value) {
    // The library's is_number_integer() is true for unsigned values too, hence the second test.
    // Its parser stores numbers without a minus sign as unsigned, so an ordinary 0 takes the
    // branch below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        // 9223372036854775808, one more than qint64 holds, gives nothing instead of wrapping to a
        // negative number.
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(number);
    }
    return std::nullopt;
}

std::optional<QString> stringOf(const ordered_json& object, const char* member) {
    // A missing member, a null and a number all give nothing. An empty text does count as present,
    // so callers that need content must test for it.
    const auto found = object.find(member);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// The answer body parsed as one JSON object; nothing when it is not one.
std::optional<ordered_json> objectOf(const QByteArray& body) {
    // The last argument turns exceptions off: broken or empty input comes back as a discarded
    // value, which the next line catches together with arrays and bare values.
    ordered_json parsed = ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    // libcurl treats a return value other than the number of bytes offered as a write error, so
    // FetchRun::perform() then returns false. A body of exactly kMaxAnswerSize still fits.
    if (body->size() + qint64(bytes) > kMaxAnswerSize)
        return 0; // ends the transfer as failed
    body->append(data, qsizetype(bytes));
    return bytes;
}

} // namespace

// ---------------------------------------------------------------- settings

Settings Settings::fromInstallation() {
    Settings settings;
    settings.address =
        InstallSettings::value(QLatin1String(InstallSettings::kTassoRegistryAddress));
    settings.username =
        InstallSettings::value(QLatin1String(InstallSettings::kTassoVendorUsername));
    settings.password =
        InstallSettings::value(QLatin1String(InstallSettings::kTassoVendorPassword));
    return settings;
}

QString Settings::missingKey() const {
    // Checked in the order address, user name, password, so only the first gap is named. An empty
    // result means that the settings are complete.
    if (address.isEmpty())
        return QLatin1String(InstallSettings::kTassoRegistryAddress);
    if (username.isEmpty())
        return QLatin1String(InstallSettings::kTassoVendorUsername);
    if (password.isEmpty())
        return QLatin1String(InstallSettings::kTassoVendorPassword);
    return {};
}

void setTestAuthority(const QString& path) {
    gTestAuthority = path;
}

QString testAuthority() {
    return gTestAuthority;
}

void setTestTimeouts(int staticConnect, int staticTotal, int request) {
    // Passing zeros brings the built-in times back.
    gStaticConnect = staticConnect;
    gStaticTotal = staticTotal;
    gRequest = request;
}

// ---------------------------------------------------------------- requests

QString fon(const QString& international, const QString& prefix, const QString& number) {
    // The blanks stay even when a part is empty: "+49", "" and "123" give "+49  123" with two
    // blanks.
    return international + QLatin1Char(' ') + prefix + QLatin1Char(' ') + number;
}

QByteArray userRegistrationBody(const UserRegistration& user, const Settings& settings,
                                bool logged) {
    ordered_json registration = ordered_json::object();
    registration["Email"] = utf8(user.email);
    registration["CompanyOrganization"] = utf8(user.companyOrganization);
    registration["Salutation"] = utf8(user.salutation);
    registration["Title"] = utf8(user.title);
    registration["Lastname"] = utf8(user.lastname);
    registration["Firstname"] = utf8(user.firstname);
    registration["StreetAndNumber"] = utf8(user.streetAndNumber);
    registration["Country"] = utf8(user.country);
    registration["PostalCode"] = utf8(user.postalCode);
    registration["City"] = utf8(user.city);
    registration["Fon"] = utf8(user.fon);
    registration["ConsentDataProcessing"] = user.consentDataProcessing;

    ordered_json vendor = ordered_json::object();
    vendor["Username"] = utf8(settings.username);
    // For the log the member is left out, not blanked; the rest is the same as in the body that is
    // sent.
    if (!logged)
        vendor["Password"] = utf8(settings.password);

    ordered_json body = ordered_json::object();
    body["UserRegistration"] = std::move(registration);
    body["Vendor"] = std::move(vendor);
    // Texts that are not valid UTF-8 cannot come from a QString; replace
    // rather than raise, whatever happens.
    return QByteArray::fromStdString(
        body.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// ---------------------------------------------------------------- answers

Answer readAnswer(int status, const QByteArray& body, Expect expect) {
    // Starts out as unreadable, and kind changes only once a complete answer has been recognised.
    // A return before that can leave returnCode and message filled in, even with a returnCode of
    // 0, so callers must go by kind.
    Answer answer;
    answer.status = status;
    const std::optional<ordered_json> object = objectOf(body);
    if (!object)
        return answer; // unreadable
    // Other success codes such as 201 land here too: only 200 can lead to an accepted answer.
    if (status != 200) {
        const std::optional<QString> message = stringOf(*object, "Message");
        if (!message)
            return answer;
        answer.message = *message;
        answer.kind = Answer::Kind::ErrorAnswer;
        return answer;
    }
    const auto code = object->find("ReturnCode");
    const std::optional<QString> message = stringOf(*object, "Message");
    if (code == object->end() || !message)
        return answer;
    // Only a JSON integer will do; "0" as a text or 0.0 makes the answer unreadable.
    const std::optional<qint64> returnCode = integerOf(*code);
    if (!returnCode)
        return answer;
    answer.returnCode = *returnCode;
    answer.message = *message;
    if (*returnCode != 0) {
        answer.kind = Answer::Kind::Refused;
        return answer;
    }
    if (expect == Expect::RegistrationKey) {
        const std::optional<QString> key = stringOf(*object, "RegistrationKey");
        // An account without a key could not be used; the answer says
        // nothing we can keep.
        if (!key || key->isEmpty())
            return answer;
        answer.registrationKey = *key;
    } else {
        const auto id = object->find("InternalReferenceId");
        if (id == object->end())
            return answer;
        // Whole numbers are taken directly because a double would lose digits above 2^53. A
        // fraction is the fallback: 4711.0 gives 4711 and 12.9 gives 12.
        if (const std::optional<qint64> whole = integerOf(*id)) {
            answer.internalReferenceId = *whole;
        } else if (id->is_number_float()) {
            const double value = id->get<double>();
            // Converting a double outside the range of qint64 is undefined, and the bound stays
            // just inside 2^63, about 9.22e18. Written as a negation, the test also rejects a
            // value that is not a number.
            if (!(value >= -9.2e18 && value <= 9.2e18))
                return answer;
            answer.internalReferenceId = qint64(value); // cut to a whole number
        } else {
            return answer;
        }
    }
    answer.kind = Answer::Kind::Accepted;
    return answer;
}

QString loggedAnswer(const QByteArray& body) {
    if (std::optional<ordered_json> object = objectOf(body)) {
        // Without a key the body is logged as it came. With one it is written anew from the parsed
        // object, so its spacing may differ from what was received.
        if (!object->contains("RegistrationKey"))
            return QString::fromUtf8(body);
        (*object)["RegistrationKey"] = "";
        return QString::fromStdString(
            object->dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    }
    // Not JSON: a key may still stand in it (a cut-off answer).
    static const QRegularExpression key(
        QStringLiteral(R"re(("RegistrationKey"\s*:\s*)"(?:[^"\\]|\\.)*("|$))re"));
    QString text = QString::fromUtf8(body);
    // Group 1 keeps the member's name and colon, and the value is replaced by an empty text. Since
    // the pattern also accepts the end of the text in place of the closing quote,
    // "RegistrationKey": "AB1 cut off there loses its AB1 as well.
    text.replace(key, QStringLiteral(R"re(\1"")re"));
    return text;
}

QString answerLogEntry(const QUrl& url, int status, const QByteArray& body) {
    const QString twoEnds = lineEnd() + lineEnd();
    // The address without its query: the static texts' query would hold the
    // password (the JSON requests have none).
    return twoEnds + url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo) + twoEnds +
           QString::number(status) + twoEnds + loggedAnswer(body);
}

// ---------------------------------------------------------------- static texts

QUrl staticTextsUrl(const Settings& settings, TextSet set) {
    QUrl url(settings.address + QStringLiteral("/v3/StaticTexts"));
    // Values encoded here as a whole: QUrlQuery leaves "+" and "&" of a value
    // as they are, and a server reads "+" as a blank.
    auto encoded = [](const QString& value) {
        // "a+b&c" becomes "a%2Bb%26c", so the ampersand cannot start a new parameter.
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("isPortalUsage"), QStringLiteral("false"));
    query.addQueryItem(QStringLiteral("staticTextForChanges"),
                       set == TextSet::Change ? QStringLiteral("true") : QStringLiteral("false"));
    query.addQueryItem(QStringLiteral("username"), encoded(settings.username));
    query.addQueryItem(QStringLiteral("password"), encoded(settings.password));
    url.setQuery(query);
    return url;
}

QString decodeText(const QByteArray& body) {
    // Stateless, because the body comes in one piece: a sequence cut off at its end is an error
    // and is not held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    // Asked only after the assignment to the QString, which is what carries out the decoding.
    // Latin-1 gives a character for any byte, so the fallback cannot fail: a lone byte E4 becomes
    // "ä".
    if (decoder.hasError())
        text = QString::fromLatin1(body);
    // Pairs go first; replacing single returns first would turn one "\r\n" into two line ends.
    text.replace(QStringLiteral("\r\n"), lineEnd());
    text.replace(QLatin1Char('\r'), lineEnd());
    return text;
}

std::optional<QHash<QString, QString>> readStaticTexts(const QString& body) {
    // Encoded again for the parser, which also gives it valid UTF-8 when the body had arrived as
    // Latin-1.
    const QByteArray bytes = body.toUtf8();
    const std::optional<ordered_json> object = objectOf(bytes);
    if (!object)
        return std::nullopt;
    const auto items = object->find("Items");
    if (items == object->end() || !items->is_array())
        return std::nullopt;
    QHash<QString, QString> texts;
    // All or nothing: one malformed item discards the whole set. An empty array is a valid, empty
    // result, and of two items with the same name the later one stays.
    for (const ordered_json& item : *items) {
        if (!item.is_object())
            return std::nullopt;
        const std::optional<QString> name = stringOf(item, "Name");
        const auto text = item.find("Text");
        if (!name || text == item.end())
            return std::nullopt;
        if (text->is_null())
            texts.insert(*name, QString());
        else if (text->is_string())
            // Line ends written as escapes in the JSON text count as well.
            texts.insert(*name, decodeText(QByteArray::fromStdString(text->get<std::string>())));
        else
            return std::nullopt;
    }
    return texts;
}

void FetchStop::stop() {
    // Set before the wake-up, so that the woken loop finds it. If no transfer is registered yet,
    // the flag alone is enough, as perform() tests it before its first step.
    mStopped = true;
    // Keeps FetchRun's destructor from freeing the multi handle between the test and the wake-up.
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mMulti)
        curl_multi_wakeup(static_cast<CURLM*>(mMulti));
}

// One transfer of the static texts: a multi handle around one easy handle,
// so that a FetchStop can wake it while it waits for the network.
class FetchRun {
public:
    FetchRun(CURL* curl, FetchStop* stop) : mCurl(curl), mMulti(curl_multi_init()), mStop(stop) {
        if (!mMulti)
            return;
        curl_multi_add_handle(mMulti, mCurl);
        if (mStop) {
            const std::lock_guard<std::mutex> lock(mStop->mMutex);
            // From here on stop() can interrupt the wait in perform().
            mStop->mMulti = mMulti;
        }
    }
    ~FetchRun() {
        if (mStop) {
            const std::lock_guard<std::mutex> lock(mStop->mMutex);
            // Withdrawn before the handle is freed; the other way round, stop() could wake a
            // handle that no longer exists.
            mStop->mMulti = nullptr;
        }
        if (mMulti) {
            curl_multi_remove_handle(mMulti, mCurl);
            curl_multi_cleanup(mMulti);
        }
    }
    FetchRun(const FetchRun&) = delete;
    FetchRun& operator=(const FetchRun&) = delete;

    // Runs the transfer to its end; true when it completed.
    bool perform() {
        if (!mMulti)
            return false;
        // Starts at 1 only to enter the loop; curl_multi_perform() then sets it to the number of
        // unfinished transfers.
        int running = 1;
        while (running > 0) {
            if (stopped() || curl_multi_perform(mMulti, &running) != CURLM_OK)
                return false;
            // Waits for network activity, a wake-up or at most one second, so a stop takes effect
            // without waiting for the server.
            if (running > 0 && curl_multi_poll(mMulti, nullptr, 0, 1000, nullptr) != CURLM_OK)
                return false;
        }
        // A stop that arrives during the last step still counts, even if the data is complete.
        if (stopped())
            return false;
        int left = 0;
        // No running transfer means ended, not succeeded. The result is in the message: a timeout,
        // a failed certificate check or a refusal by collect() shows up here as something other
        // than CURLE_OK.
        while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == mCurl)
                return message->data.result == CURLE_OK;
        }
        return false;
    }

private:
    bool stopped() const { return mStop && mStop->stopped(); }

    // Borrowed: fetchStaticTexts() creates it and frees it after this object is gone. The multi
    // handle below is owned.
    CURL* mCurl;
    CURLM* mMulti;
    // Borrowed, and may be nullptr; the transfer then ends only by itself or by its time limits.
    FetchStop* mStop;
};

std::optional<QHash<QString, QString>> fetchStaticTexts(const Settings& settings, TextSet set,
                                                        FetchStop* stop) {
    // The call blocks its thread until the transfer ends, and its failures all come back as the
    // same empty result.
    if (!settings.missingKey().isEmpty())
        return std::nullopt; // nothing to ask with
    static std::once_flag once;
    // Global set-up must happen once before other use of libcurl, also when several threads fetch
    // at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl)
        return std::nullopt;
    const QByteArray url = staticTextsUrl(settings, set).toEncoded();
    const QByteArray authority = QFile::encodeName(gTestAuthority);
    QByteArray body;
    // No verbose or debug output: the query holds the vendor password.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // The query carries the vendor's credentials, so a redirect must not take the transfer to
    // another address.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate is issued for the host being addressed.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // This replaces libcurl's default authorities for the transfer, whereas
    // RegistryConnection::send() adds the test authority to the defaults.
    if (!authority.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, authority.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(staticConnectTimeout()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(staticTotalTimeout()));
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process when
    // several threads run.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    bool completed = false;
    {
        // The inner block ends the run before curl_easy_cleanup(): its destructor still has to
        // take the easy handle out of the multi handle.
        FetchRun run(curl, stop);
        completed = run.perform();
    }
    curl_easy_cleanup(curl);
    if (!completed)
        return std::nullopt;
    // The HTTP status is not consulted; an error answer gives nothing because it lacks an Items
    // array.
    return readStaticTexts(decodeText(body));
}

// ---------------------------------------------------------------- connection

void tellUnreadable(Services& services, int status) {
    services.beep();
    services.message(Strings::kTasso_Unreadable().arg(status), {}, Services::Icon::Caution);
}

RegistryConnection::RegistryConnection(QObject* parent)
    : QObject(parent), mNetwork(new QNetworkAccessManager(this)) {
    mDeadline.setObjectName(QStringLiteral("deadline"));
    mDeadline.setSingleShot(true);
    Guard::connect(&mDeadline, &QTimer::timeout, this, &RegistryConnection::deadlinePassed);
}

RegistryConnection::~RegistryConnection() {
    // Goes through drop(), so the abort sends no signal from an object that is being destroyed.
    if (QNetworkReply* reply = drop())
        reply->deleteLater();
}

// Only while no reply is under way: mReply, mUrl, mBody and the deadline each serve a single
// request.
void RegistryConnection::send(const QByteArray& method, const QUrl& url, const QByteArray& json) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A redirect is an answer of its own, never followed with the body.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!gTestAuthority.isEmpty())
        ssl.addCaCertificates(QSslCertificate::fromPath(gTestAuthority));
    request.setSslConfiguration(ssl);
    mUrl = url;
    mBody.clear();
    mMostHeld = 0;
    mReply = mNetwork->sendCustomRequest(request, method, json);
    // With this limit the network layer stops reading once its buffer is full, so readAvailable()
    // has to keep emptying it.
    mReply->setReadBufferSize(kReadAhead);
    Guard::connect(mReply, &QNetworkReply::readyRead, this, &RegistryConnection::readAvailable);
    Guard::connect(mReply, &QNetworkReply::finished, this, &RegistryConnection::finished);
    // From the send, whatever comes meanwhile: a server that trickles an
    // answer is not waited for longer than one that stays silent.
    mDeadline.start(requestTimeout());
}

QNetworkReply* RegistryConnection::drop() {
    mDeadline.stop();
    // mReply is cleared and the signals are cut before abort(), which itself emits finished() and
    // would otherwise lead back into this object.
    QNetworkReply* reply = std::exchange(mReply, nullptr);
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
    // The collected body is lost here, so finished() takes it out beforehand. The reply is
    // returned for deleteLater(), not deleted, as the caller may be running inside one of its
    // signals.
    mBody.clear();
    return reply;
}

void RegistryConnection::readAvailable() {
    if (!mReply)
        return;
    mMostHeld = std::max(mMostHeld, qint64(mBody.size()) + mReply->bytesAvailable());
    // Reads at most one byte beyond the limit, just enough to recognise an oversized answer: with
    // 10 bytes of room left it asks for 11.
    mBody += mReply->read(kMaxAnswerSize + 1 - mBody.size());
    if (mBody.size() <= kMaxAnswerSize)
        return;
    // What is longer is no answer of the registry's: read no further.
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    drop()->deleteLater();
    // Emitted last, when the reply has been let go and the deadline stopped, so a handler finds no
    // request under way.
    Q_EMIT Unreadable(status);
}

void RegistryConnection::finished() {
    if (!mReply)
        return;
    const QVariant status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = mReply->error();
    // A status means that the server answered, so a 404 is passed on as content although Qt also
    // reports it as a network error. Only a failure without a status goes to Error.
    if (status.isValid() && status.toInt() > 0) {
        readAvailable(); // what came with the end
        if (!mReply)
            return; // too large
        // Taken before drop(), which empties mBody.
        const QByteArray body = std::exchange(mBody, QByteArray());
        drop()->deleteLater();
        Q_EMIT ContentReceived(mUrl, status.toInt(), body);
        return;
    }
    drop()->deleteLater();
    Q_EMIT Error(transportMessage(error));
}

void RegistryConnection::deadlinePassed() {
    if (!mReply)
        return;
    // drop() also cuts the reply's finished(), so a timeout is not followed by a second signal for
    // the same request.
    drop()->deleteLater();
    Q_EMIT Error(Strings::kTasso_ErrorTimeout());
}

QString RegistryConnection::transportMessage(int networkError) {
    switch (QNetworkReply::NetworkError(networkError)) {
    case QNetworkReply::TimeoutError:
        return Strings::kTasso_ErrorTimeout();
    case QNetworkReply::SslHandshakeFailedError:
        return Strings::kTasso_ErrorCertificate();
    case QNetworkReply::ConnectionRefusedError:
        return Strings::kTasso_ErrorRefused();
    case QNetworkReply::HostNotFoundError:
        return Strings::kTasso_ErrorHost();
    default:
        // Errors without a text of their own show their number: QNetworkReply::UnknownNetworkError
        // appears as 99.
        return Strings::kTasso_ErrorNetwork().arg(networkError);
    }
}

} // namespace Registry
