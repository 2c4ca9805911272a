#include "net/drtObjects_FTP.h"

#include "data/objects/drtObjects_Registry.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSettings.h"

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kPasswordValue = QStringLiteral("FTPpwd");
const QString kSecretKey = QStringLiteral("Kestrum/FTPpwd");
bool g_asked = false;

} // namespace

void TKsmFTP::Load() {
    TKsmRegistry reg;
    reg.Section = kSection;
    FHost = reg.ReadString(QStringLiteral("FTPhost"), QString());
    FUser = reg.ReadString(QStringLiteral("FTPuser"), QString());
    FPath = reg.ReadString(QStringLiteral("FTPpath"), QString());
    FText = reg.ReadString(QStringLiteral("FTPText"), QString());
    FHeader = reg.ReadString(QStringLiteral("FTPHeader"), QStringLiteral("Kestrum Live Scoring"));
    FFilename = reg.ReadString(QStringLiteral("FTPFilename"), QStringLiteral("score.html"));
    // A password left in the clear by an older settings file moves to the store.
    ksm::SettingsFile file;
    if (file.contains(kSection, kPasswordValue)) {
        const QString old = file.readString(kSection, kPasswordValue);
        if (!old.isEmpty()) ksm::secretStore().write(kSecretKey, old);
        file.remove(kSection, kPasswordValue);
        file.sync();
    }
    FPassword.clear();
}

bool TKsmFTP::LoadPassword() {
    if (FPassword.isEmpty()) FPassword = ksm::secretStore().read(kSecretKey).value_or(QString());
    return !FPassword.isEmpty();
}

void TKsmFTP::SavePassword() const {
    if (FPassword.isEmpty()) ksm::secretStore().remove(kSecretKey);
    else ksm::secretStore().write(kSecretKey, FPassword);
}

void TKsmFTP::Save() const {
    TKsmRegistry reg;
    reg.Section = kSection;
    reg.WriteString(QStringLiteral("FTPhost"), FHost);
    reg.WriteString(QStringLiteral("FTPuser"), FUser);
    reg.WriteString(QStringLiteral("FTPpath"), FPath);
    reg.WriteString(QStringLiteral("FTPText"), FText);
    reg.WriteString(QStringLiteral("FTPHeader"), FHeader);
    reg.WriteString(QStringLiteral("FTPFilename"), FFilename);
}

bool TKsmFTP::IsComplete() const { return !FHost.isEmpty() && !FUser.isEmpty() && !FPassword.isEmpty(); }

bool TKsmFTP::AskPasswordOnce() {
    if (LoadPassword()) return true;
    if (FHost.isEmpty() || FUser.isEmpty() || g_asked) return false;
    g_asked = true;
    QString value;
    if (!ksm::prompter().inputSecret(QStringLiteral("Kestrum"),
                                     QStringLiteral("FTP password for %1 on %2:").arg(FUser, FHost), value) ||
        value.isEmpty())
        return false;
    FPassword = value;
    SavePassword();
    return true;
}

QString TKsmFTP::PageFileName() const {
    return IsPlainFileName(FFilename) ? FFilename : QStringLiteral("score.html");
}

bool TKsmFTP::IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.trimmed() != name) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

void TKsmFTP::ResetAskedForTests() { g_asked = false; }
