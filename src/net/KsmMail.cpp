#include "net/KsmMail.h"

#include "net/KsmTransfers.h"
#include "net/KsmWebSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

bool HasControlChars(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

} // namespace

bool IsPlainMailAddress(const QString& address) {
    static const QRegularExpression re(QStringLiteral("^[^\\s<>()\\[\\]\\\\,;:\"@]+@[^\\s<>()\\[\\]\\\\,;:\"@]+$"));
    return re.match(address).hasMatch() && !HasControlChars(address);
}

QString SendMail(const TKsmMailJob& job) {
    QString host;
    quint16 port = 0;
    if (!SplitHostPort(job.Server, 587, host, port))
        return QStringLiteral("The mail server \"%1\" is not a host name").arg(job.Server);
    if (!IsPlainMailAddress(job.Account) || !IsPlainMailAddress(job.Recipient))
        return QStringLiteral("The mail account and the recipient must be plain mail addresses");
    if (HasControlChars(job.Subject) || HasControlChars(job.Password))
        return QStringLiteral("The mail cannot be sent: the subject or the password holds control characters");

    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    ksm::TransferWatch watch;
    std::unique_ptr<CURL, CurlDeleter> h(curl_easy_init());
    if (!h) return QStringLiteral("The mail cannot be sent");
    const QByteArray hostPart = host.contains(QLatin1Char(':')) ? '[' + host.toLatin1() + ']' : host.toLatin1();
    const QByteArray url = "smtp://" + hostPart + ':' + QByteArray::number(port);
    const QByteArray user = job.Account.toUtf8();
    const QByteArray password = job.Password.toUtf8();
    const QByteArray from = '<' + job.Account.toUtf8() + '>';
    const QByteArray to = '<' + job.Recipient.toUtf8() + '>';
    std::unique_ptr<curl_slist, ListDeleter> rcpt(curl_slist_append(nullptr, to.constData()));
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, ("Subject: " + job.Subject.toUtf8()).constData()));
    curl_slist_append(headers.get(), ("From: " + from).constData());
    curl_slist_append(headers.get(), ("To: " + to).constData());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h.get()));
    const QByteArray body = job.Body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    const QByteArray attachment = QFileInfo(job.Attachment).absoluteFilePath().toLocal8Bit();
    if (!job.Attachment.isEmpty() && QFileInfo(job.Attachment).isFile()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, attachment.constData());
        curl_mime_encoder(file, "base64");
        curl_mime_type(file, "application/octet-stream");
    }

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "smtp");
    // TLS is required: without it no login and no message leave the program.
    curl_easy_setopt(h.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h.get(), CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h.get(), CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    curl_easy_setopt(h.get(), CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h.get(), CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h.get(), CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.ConnectTimeoutMs));
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    watch.attach(h.get());
    const CURLcode rc = curl_easy_perform(h.get());
    if (rc == CURLE_OK) return {};
    if (rc == CURLE_USE_SSL_FAILED)
        return QStringLiteral("The mail server %1 offers no encrypted connection: the mail was not sent").arg(job.Server);
    const QString detail = errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer) : QString::fromLatin1(curl_easy_strerror(rc));
    return QStringLiteral("The mail was not sent: %1").arg(detail);
}
