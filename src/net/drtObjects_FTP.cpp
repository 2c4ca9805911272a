#include "net/drtObjects_FTP.h"

#include "data/objects/drtObjects_Registry.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSettings.h"

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kPasswordValue = QStringLiteral("FTPpwd");
const QString kAllowPlainValue = QStringLiteral("FTPAllowPlain");
// Set once the user was told that the old password stays in the file.
const QString kKeptNoticeValue = QStringLiteral("FTPpwdKeptTold");
const QString kSecretKey = QStringLiteral("Kestrum/FTPpwd");
bool g_asked = false;

// A password an older settings file keeps in the clear moves to the secret
// store, and leaves the file only once the store keeps it for good: where
// no keyring runs it stays in the file (the one copy that outlives this
// run) and the user is told so once.
void MoveOldPassword() {
    ksm::SettingsFile file;
    if (!file.contains(kSection, kPasswordValue)) return;
    const QString old = file.readString(kSection, kPasswordValue);
    if (old.isEmpty() || ksm::secretStore().write(kSecretKey, old)) {
        file.remove(kSection, kPasswordValue);
        file.remove(kSection, kKeptNoticeValue);
        file.sync();
        return;
    }
    if (file.readBool(kSection, kKeptNoticeValue, false)) return;
    file.writeBool(kSection, kKeptNoticeValue, true);
    file.sync();
    ksm::prompter().message(ksm::BoxIcon::Warning, QStringLiteral("Kestrum"),
                            QStringLiteral("The FTP password is still kept readable in the settings file: no "
                                           "keyring runs to keep it safe. It moves into the keyring at the first "
                                           "start where one runs."),
                            {QStringLiteral("OK")}, 0, 0);
}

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
    FAllowPlain = reg.ReadBool(kAllowPlainValue, false);
    MoveOldPassword();
    FPassword.clear();
}

bool TKsmFTP::LoadPassword() {
    if (FPassword.isEmpty()) FPassword = ksm::secretStore().read(kSecretKey).value_or(QString());
    // The copy an older settings file keeps where no keyring took it over.
    if (FPassword.isEmpty()) FPassword = ksm::SettingsFile().readString(kSection, kPasswordValue);
    return !FPassword.isEmpty();
}

void TKsmFTP::SavePassword() const {
    bool lasting = false;
    if (FPassword.isEmpty()) ksm::secretStore().remove(kSecretKey);
    else lasting = ksm::secretStore().write(kSecretKey, FPassword);
    // An old copy in the settings file goes once the store keeps the
    // password for good, or once the user has replaced it.
    ksm::SettingsFile file;
    if (file.contains(kSection, kPasswordValue) &&
        (lasting || file.readString(kSection, kPasswordValue) != FPassword)) {
        file.remove(kSection, kPasswordValue);
        file.sync();
    }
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
    reg.WriteBool(kAllowPlainValue, FAllowPlain);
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
