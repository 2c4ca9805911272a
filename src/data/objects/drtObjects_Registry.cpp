/*
 * Keeps program settings as text under a named section and offers thin wrappers for message boxes,
 * the program folder and GMT offset text. A store derives its settings name from the key path
 * once, when built; after that, reads and writes use whatever Section holds at the moment of the
 * call. Callers therefore set Section first, or get a ready store from OpenSettingsStore. The
 * dialog functions turn button choices into modal result codes.
 */
#include "data/objects/drtObjects_Registry.h"

#include "data/db/drtUtils.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmSettings.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {
// "Software\Ksm" -> "Ksm": the last part of the key path names the settings file.
QString organisationOf(const QString& keyPath) {
    // Empty parts are skipped, so a trailing backslash does no harm: "Software\Ksm\" still gives
    // "Ksm".
    const QString last = keyPath.section(QLatin1Char('\\'), -1, -1, QString::SectionSkipEmpty);
    return last.isEmpty() ? QStringLiteral("Ksm") : last;
}
} // namespace

// Only the last part of keyPath reaches the settings file, so two paths with the same ending, such
// as "Software\Ksm" and "Other\Ksm", give it the same name.
TKsmRegistry::TKsmRegistry(const QString& keyPath)
    : m_keyPath(keyPath), m_file(std::make_unique<ksm::SettingsFile>(organisationOf(keyPath))) {}

// Defined here because the header only forward-declares SettingsFile, and unique_ptr needs the
// complete type to delete it.
TKsmRegistry::~TKsmRegistry() = default;

void TKsmRegistry::WriteString(const QString& ident, const QString& value) {
    if (Section.isEmpty()) return;
    m_file->writeString(Section, ident, value);
    m_file->sync();
}

// Going through WriteString applies its empty-section check and its sync here too.
void TKsmRegistry::WriteInteger(const QString& ident, int value) { WriteString(ident, QString::number(value)); }

void TKsmRegistry::WriteBool(const QString& ident, bool value) {
    WriteString(ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TKsmRegistry::ReadString(const QString& ident, const QString& def) const {
    if (Section.isEmpty()) return def;
    return m_file->readString(Section, ident, def);
}

int TKsmRegistry::ReadInteger(const QString& ident, int def) const {
    if (Section.isEmpty()) return def;
    return m_file->readInteger(Section, ident, def);
}

bool TKsmRegistry::ReadBool(const QString& ident, bool def) const {
    if (Section.isEmpty()) return def;
    return m_file->readBool(Section, ident, def);
}

std::unique_ptr<TKsmRegistry> OpenSettingsStore(const QString& section) {
    auto store = std::make_unique<TKsmRegistry>();
    // Never left empty, since a store without a section would drop its writes.
    store->Section = section.isEmpty() ? QStringLiteral("Settings") : section;
    return store;
}

int ConfirmBox(const QString& text, const QString& caption, ksm::WindowHandle owner) {
    Q_UNUSED(owner);
    const int b = ksm::prompter().message(ksm::BoxIcon::None, caption, text,
                                          {QStringLiteral("OK"), QStringLiteral("Cancel")}, 0, 1);
    // Only button index 0 confirms; any other result counts as Cancel.
    return b == 0 ? mrOk : mrCancel;
}

int ErrorMessageBox(const QString& text, const QString& caption, ksm::WindowHandle owner) {
    Q_UNUSED(owner);
    ksm::prompter().message(ksm::BoxIcon::Error, caption, text, {QStringLiteral("OK")}, 0, 0);
    return mrOk;
}

void ShowErrorDialog(const QString& text) { ShowError(text); }

void ShowInfoDialog(const QString& text) { ShowInfo(text); }

int ThreeButtonDialog(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                      const QString& message) {
    return AskThreeButtons(QCoreApplication::applicationName(), yesCaption, noCaption, cancelCaption, message);
}

QString ProgramFolder() { return ProgramDir(); }

QString GmtOffsetText(int utcOffsetSeconds) {
    // Whole hours, cut toward zero: +5:30 is GMT +5, -3:30 is GMT -3.
    const int hours = utcOffsetSeconds / 3600;
    // A negative number brings its own minus sign, so only zero and above need the plus: 0 gives
    // "GMT +0".
    return QStringLiteral("GMT ") + (hours >= 0 ? QStringLiteral("+") : QString()) + QString::number(hours);
}

QString GmtOffsetText() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Asked for the present moment, as a zone's standard offset can change over the years.
    return GmtOffsetText(zone.standardTimeOffset(QDateTime::currentDateTime()));
}

// An invalid date gives 0.
int YearOfDate(const QDateTime& date) { return date.date().year(); }
