/*
 * Supplies the program's fixed texts, its folders and version, and two global variables that other
 * code shares. The texts returned by functions are built at each call, while ProgramTitle is an
 * object set up during static initialisation.
 */
#include "data/base/drtUtils_Program.h"

#include "platform/KsmPaths.h"

// The version number is typed here and again in ProductLine(), independently of the build's
// numbers in FileVersionText().
const QString ProgramTitle = QStringLiteral("Kestrum v.2.7 - www.kestrum.example");

QString ProductWebAddress() { return QStringLiteral("www.kestrum.example"); }
QString OwnershipNotice() { return QStringLiteral("(c) the Kestrum developers"); }
QString ContactMailAddress() { return QStringLiteral("info@kestrum.example"); }
QString DownloadAddress() { return QStringLiteral("https://www.kestrum.example/download"); }
QString ProductLine() { return QStringLiteral("Kestrum v.2.7 - ") + ProductWebAddress(); }
QString RightsLine(int year) { return QStringLiteral("\u00A9 %1 Kestrum").arg(year); }
int CurrentPlayerType = 0;

ksm::WindowHandle MainWindowHandle = 0;

QString ProgramDir() { return ksm::programDir(); }
QString SoundDir() { return ProgramDir() + QStringLiteral("ksmsound"); }
QString LanguageFile() { return ProgramDir() + QStringLiteral("language.ini"); }

// Adding 0 keeps an empty macro a valid expression, since it leaves "+ 0". The mask keeps the low
// 16 bits, so 65537 would show as 1.
QString FileVersionText() {
    // A part the build leaves empty counts as 0; each part is a 16-bit word.
#if defined(KSM_VERSION_MAJOR) && defined(KSM_VERSION_MINOR) && defined(KSM_VERSION_PATCH) && \
    defined(KSM_VERSION_TWEAK)
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint32(KSM_VERSION_MAJOR + 0) & 0xFFFFu)
        .arg(quint32(KSM_VERSION_MINOR + 0) & 0xFFFFu)
        .arg(quint32(KSM_VERSION_PATCH + 0) & 0xFFFFu)
        .arg(quint32(KSM_VERSION_TWEAK + 0) & 0xFFFFu);
#else
    return QString();
#endif
}
