#include "platform/KsmSettings.h"

#include <QDir>
#include <QSettings>

namespace ksm {

bool parseWholeInt(const QString& text, int& out) {
    QString t = text;
    if (t.isEmpty()) return false;
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    QString body = t.mid(i);
    int base = 10;
    if (body.startsWith(QLatin1Char('$'))) {
        base = 16;
        body = body.mid(1);
    } else if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        body = body.mid(2);
    }
    if (body.isEmpty()) return false;
    for (QChar c : body) {
        if (base == 10 && !c.isDigit()) return false;
        if (base == 16 && !(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return false;
    }
    bool ok = false;
    qint64 v = body.toLongLong(&ok, base);
    if (!ok) return false;
    if (neg) v = -v;
    if (base == 16 && !neg && v > 0x7fffffffLL && v <= 0xffffffffLL) v = static_cast<qint32>(static_cast<quint32>(v));
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// The file is found anew for every store, so a changed XDG_CONFIG_HOME
// (tests, scripts) takes effect at once.
QString SettingsFilePath(const QString& organisation) {
    QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (cfg.isEmpty()) cfg = QDir::homePath() + QStringLiteral("/.config");
    return cfg + QLatin1Char('/') + organisation + QLatin1Char('/') + organisation + QStringLiteral(".ini");
}

SettingsFile::SettingsFile(const QString& organisation)
    : m_s(std::make_unique<QSettings>(SettingsFilePath(organisation), QSettings::IniFormat)) {}

SettingsFile::~SettingsFile() = default;

QString SettingsFile::actualSection(const QString& section) const {
    const QStringList groups = m_s->childGroups();
    for (const QString& g : groups)
        if (g.compare(section, Qt::CaseInsensitive) == 0) return g;
    return section;
}

QString SettingsFile::actualKey(const QString& section, const QString& ident) const {
    const QString sec = actualSection(section);
    m_s->beginGroup(sec);
    const QStringList keys = m_s->childKeys();
    m_s->endGroup();
    QString key = ident;
    for (const QString& k : keys)
        if (k.compare(ident, Qt::CaseInsensitive) == 0) {
            key = k;
            break;
        }
    return sec + QLatin1Char('/') + key;
}

bool SettingsFile::contains(const QString& section, const QString& ident) const {
    if (section.isEmpty() || ident.isEmpty()) return false;
    return m_s->contains(actualKey(section, ident));
}

QString SettingsFile::readString(const QString& section, const QString& ident, const QString& def) const {
    if (!contains(section, ident)) return def;
    return m_s->value(actualKey(section, ident)).toString();
}

int SettingsFile::readInteger(const QString& section, const QString& ident, int def) const {
    if (!contains(section, ident)) return def;
    int v = 0;
    return parseWholeInt(readString(section, ident), v) ? v : def;
}

bool SettingsFile::readBool(const QString& section, const QString& ident, bool def) const {
    return readInteger(section, ident, def ? 1 : 0) != 0;
}

void SettingsFile::writeString(const QString& section, const QString& ident, const QString& value) {
    if (section.isEmpty() || ident.isEmpty()) return;
    const QString key = actualKey(section, ident);
    // Storing the same text again would still rewrite the file.
    if (m_s->contains(key)) {
        const QVariant stored = m_s->value(key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == value) return;
    }
    m_s->setValue(key, value);
}

void SettingsFile::writeInteger(const QString& section, const QString& ident, int value) {
    writeString(section, ident, QString::number(value));
}

void SettingsFile::writeBool(const QString& section, const QString& ident, bool value) {
    writeString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString SettingsFile::actualRootKey(const QString& ident) const {
    for (const QString& k : m_s->childKeys())
        if (k.compare(ident, Qt::CaseInsensitive) == 0) return k;
    return ident;
}

bool SettingsFile::containsRoot(const QString& ident) const {
    return !ident.isEmpty() && m_s->contains(actualRootKey(ident));
}

int SettingsFile::readRootInteger(const QString& ident, int def) const {
    if (!containsRoot(ident)) return def;
    int v = 0;
    return parseWholeInt(m_s->value(actualRootKey(ident)).toString(), v) ? v : def;
}

void SettingsFile::writeRootInteger(const QString& ident, int value) {
    if (ident.isEmpty()) return;
    m_s->setValue(actualRootKey(ident), QString::number(value));
}

QStringList SettingsFile::sections() const { return m_s->childGroups(); }

QStringList SettingsFile::idents(const QString& section) const {
    m_s->beginGroup(actualSection(section));
    QStringList keys = m_s->childKeys();
    m_s->endGroup();
    return keys;
}

void SettingsFile::remove(const QString& section, const QString& ident) { m_s->remove(actualKey(section, ident)); }

void SettingsFile::removeSection(const QString& section) { m_s->remove(actualSection(section)); }

void SettingsFile::sync() { m_s->sync(); }

QString SettingsFile::fileName() const { return m_s->fileName(); }

} // namespace ksm
