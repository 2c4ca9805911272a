/*
 * Sends one mail over SMTP with libcurl and returns an empty string on success, else the text to
 * show. SendMail checks the job before it loads libcurl, then builds the header list and the MIME
 * parts, sets the options and blocks in easy_perform until the transfer ends. The handle, the
 * lists and the MIME tree belong to unique pointers, so each early return frees what exists by
 * then.
 */
#include "net/KsmMail.h"

#include "net/KsmCurl.h"
#include "net/KsmTransfers.h"
#include "net/KsmWebSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <curl/curl.h>
#include <memory>

namespace {

struct MailCurlDeleter {
    void operator()(CURL* h) const { ksm::curl().easy_cleanup(h); }
};
struct MailListDeleter {
    void operator()(curl_slist* l) const { ksm::curl().slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { ksm::curl().mime_free(m); }
};

// A line break in the subject would end its header line and begin another one. Tabs are below 0x20
// and count too.
bool HasMailControlChars(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

} // namespace

bool IsPlainMailAddress(const QString& address) {
    // Asks for one "@" with text on both sides and no blanks, brackets or quotes, so "Name
    // <name@host>" fails while "name@host" passes without a dot. In this pattern "$" also matches
    // before a final line feed, which the second test catches.
    static const QRegularExpression re(QStringLiteral("^[^\\s<>()\\[\\]\\\\,;:\"@]+@[^\\s<>()\\[\\]\\\\,;:\"@]+$"));
    return re.match(address).hasMatch() && !HasMailControlChars(address);
}

QString SendMail(const TKsmMailJob& job) {
    QString host;
    quint16 port = 0;
    if (!SplitHostPort(job.Server, 587, host, port))
        return QStringLiteral("The mail server \"%1\" is not a host name").arg(job.Server);
    if (!IsPlainMailAddress(job.Account) || !IsPlainMailAddress(job.Recipient))
        return QStringLiteral("The mail account and the recipient must be plain mail addresses");
    if (HasMailControlChars(job.Subject) || HasMailControlChars(job.Password))
        return QStringLiteral("The mail cannot be sent: the subject or the password holds control characters");

    QString why;
    const ksm::CurlApi* loaded = ksm::loadCurl(&why);
    if (!loaded) return QStringLiteral("The mail cannot be sent: %1").arg(why);
    const ksm::CurlApi& api = *loaded;
    ksm::TransferWatch watch;
    std::unique_ptr<CURL, MailCurlDeleter> h(api.easy_init());
    if (!h) return QStringLiteral("The mail cannot be sent");
    const QByteArray hostPart = host.contains(QLatin1Char(':')) ? '[' + host.toLatin1() + ']' : host.toLatin1();
    const QByteArray url = "smtp://" + hostPart + ':' + QByteArray::number(port);
    const QByteArray user = job.Account.toUtf8();
    const QByteArray password = job.Password.toUtf8();
    const QByteArray from = '<' + job.Account.toUtf8() + '>';
    const QByteArray to = '<' + job.Recipient.toUtf8() + '>';
    // libcurl keeps pointers to the lists and the MIME tree, not copies, so they have to live
    // until easy_perform has returned.
    std::unique_ptr<curl_slist, MailListDeleter> rcpt(api.slist_append(nullptr, to.constData()));
    std::unique_ptr<curl_slist, MailListDeleter> headers(
        api.slist_append(nullptr, ("Subject: " + job.Subject.toUtf8()).constData()));
    // Appending to a list that exists returns the same head, so the owner `headers` stays right
    // without taking the result.
    api.slist_append(headers.get(), ("From: " + from).constData());
    api.slist_append(headers.get(), ("To: " + to).constData());

    std::unique_ptr<curl_mime, MimeDeleter> mime(api.mime_init(h.get()));
    const QByteArray body = job.Body.toUtf8();
    curl_mimepart* text = api.mime_addpart(mime.get());
    api.mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    api.mime_type(text, "text/plain; charset=utf-8");
    const QByteArray attachment = QFileInfo(job.Attachment).absoluteFilePath().toLocal8Bit();
    // Without a path, or when it names no regular file, the mail goes out with its text part
    // alone.
    if (!job.Attachment.isEmpty() && QFileInfo(job.Attachment).isFile()) {
        curl_mimepart* file = api.mime_addpart(mime.get());
        api.mime_filedata(file, attachment.constData());
        // Base64 turns any bytes into short text lines, which mail servers pass on unchanged.
        api.mime_encoder(file, "base64");
        api.mime_type(file, "application/octet-stream");
    }

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    api.easy_setopt(h.get(), CURLOPT_URL, url.constData());
    api.easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "smtp");
    // TLS is required: without it no login and no message leave the program.
    api.easy_setopt(h.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    api.easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());
    api.easy_setopt(h.get(), CURLOPT_PASSWORD, password.constData());
    // LOGIN sends the account and password merely base64-encoded, so it depends on the TLS
    // demanded above.
    api.easy_setopt(h.get(), CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    api.easy_setopt(h.get(), CURLOPT_MAIL_FROM, from.constData());
    api.easy_setopt(h.get(), CURLOPT_MAIL_RCPT, rcpt.get());
    api.easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
    api.easy_setopt(h.get(), CURLOPT_MIMEPOST, mime.get());
    api.easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.ConnectTimeoutMs));
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process
    // when other threads run.
    api.easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    // Ends a transfer that stays below 1 byte per second for 60 seconds. There is no limit on the
    // total time, so a large attachment may take long on a slow line.
    api.easy_setopt(h.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(h.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    api.easy_setopt(h.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    watch.attach(h.get());
    const CURLcode rc = api.easy_perform(h.get());
    if (rc == CURLE_OK) return {};
    if (rc == CURLE_USE_SSL_FAILED)
        return QStringLiteral("The mail server %1 offers no encrypted connection: the mail was not sent").arg(job.Server);
    // libcurl does not fill the buffer for every error; the general text for the code then stands
    // in.
    const QString detail = errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer) : QString::fromLatin1(api.easy_strerror(rc));
    return QStringLiteral("The mail was not sent: %1").arg(detail);
}
