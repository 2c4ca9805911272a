#pragma once
// The settings store with a current section, the message boxes of the
// domain classes and a few small routines they share.

#include "platform/KsmMessages.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace ksm {
class SettingsFile;
}

// Text values in sections under a key path ("Software\Ksm" -> the settings
// file of organisation "Ksm"). Integers are decimal text, booleans "1"/"0";
// a missing or unreadable value reads as the caller's default. With an empty
// Section every read gives the default and writes do nothing.
class TKsmRegistry {
public:
    explicit TKsmRegistry(const QString& keyPath = QStringLiteral("Software\\Ksm"));
    ~TKsmRegistry();
    TKsmRegistry(const TKsmRegistry&) = delete;
    TKsmRegistry& operator=(const TKsmRegistry&) = delete;

    QString Section;  // the current section; callers assign it

    QString keyPath() const { return m_keyPath; }

    void WriteString(const QString& ident, const QString& value);
    void WriteInteger(const QString& ident, int value);
    void WriteBool(const QString& ident, bool value);
    QString ReadString(const QString& ident, const QString& def) const;
    int ReadInteger(const QString& ident, int def) const;
    bool ReadBool(const QString& ident, bool def) const;

private:
    QString m_keyPath;
    std::unique_ptr<ksm::SettingsFile> m_file;
};

// A store on "Software\Ksm" with the given section ("Settings" when empty).
std::unique_ptr<TKsmRegistry> OpenSettingsStore(const QString& section);

// OK and Cancel: 1 for OK, 2 for Cancel or a closed box.
int ConfirmBox(const QString& text, const QString& caption, ksm::WindowHandle owner = 0);
// Error icon and OK: 1.
int ErrorMessageBox(const QString& text, const QString& caption, ksm::WindowHandle owner = 0);
void ShowErrorDialog(const QString& text);
void ShowInfoDialog(const QString& text);
// Three buttons with the given captions under the application's title:
// 6 for the first, 7 for the second, 2 for the third or a closed box.
int ThreeButtonDialog(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                      const QString& message);

// The program folder with a trailing separator.
QString ProgramFolder();
// "GMT +5" for the local zone's standard offset (daylight saving left out).
QString GmtOffsetText();
// The same for a given standard offset east of UTC, in seconds.
QString GmtOffsetText(int utcOffsetSeconds);
int YearOfDate(const QDateTime& date);
