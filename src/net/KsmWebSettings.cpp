/*
 * Reads the addresses of the web, upload and mail services from the settings, splits host texts
 * into name and port, and gets the mail password. The password comes from the secret store first
 * and from the user only when the store has none.
 */
#include "net/KsmWebSettings.h"

#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Registry.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmSecrets.h"

namespace {

const QString kMailSecretKey = QStringLiteral("Kestrum/MailPwd");
bool g_mailAsked = false;

} // namespace

void TKsmWebSettings::Load() {
    TKsmRegistry reg;
    reg.Section = QStringLiteral("Settings");
    // Over TLS unless the user's setting names another scheme.
    WebHost = reg.ReadString(QStringLiteral("WebHost"), QStringLiteral("https://") + ProductWebAddress()).trimmed();
    UploadHost = reg.ReadString(QStringLiteral("UploadHost"), QStringLiteral("upload.kestrum.example")).trimmed();
    MailServer = reg.ReadString(QStringLiteral("MailServer"), QString()).trimmed();
    MailAccount = reg.ReadString(QStringLiteral("MailAccount"), QString()).trimmed();
    MailTo = reg.ReadString(QStringLiteral("MailTo"), ContactMailAddress()).trimmed();
}

bool SplitHostPort(const QString& text, quint16 defaultPort, QString& host, quint16& port) {
    const QString t = text.trimmed();
    if (!ksm::IsPlainHost(t)) return false;
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    const qsizetype bracket = t.lastIndexOf(QLatin1Char(']'));
    // The last colon starts a port only when it stands after any closing bracket: "[::1]:9301" has
    // port 9301, while "[::1]" is all host and gets the default.
    if (colon < 0 || colon < bracket || (t.startsWith(QLatin1Char('[')) && bracket < 0)) {
        host = t;
        port = defaultPort;
    } else {
        bool ok = false;
        const uint p = t.mid(colon + 1).toUInt(&ok);
        // Checked before the cast to 16 bits, which would turn 65537 into 1.
        if (!ok || p == 0 || p > 65535) return false;
        host = t.left(colon);
        port = static_cast<quint16>(p);
    }
    // The brackets only mark off the port, so "[::1]" is handed on as "::1".
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    return !host.isEmpty();
}

QString MailPassword(const QString& account, const QString& server) {
    const QString kept = ksm::secretStore().read(kMailSecretKey).value_or(QString());
    if (!kept.isEmpty() || g_mailAsked) return kept;
    // Set before the question, so a user who cancels is not asked again in this run.
    g_mailAsked = true;
    QString value;
    if (!ksm::prompter().inputSecret(QStringLiteral("Kestrum"),
                                     QStringLiteral("Mail password for %1 on %2:").arg(account, server), value) ||
        value.isEmpty())
        return {};
    ksm::secretStore().write(kMailSecretKey, value);
    return value;
}

void ResetMailPasswordAskedForTests() { g_mailAsked = false; }
