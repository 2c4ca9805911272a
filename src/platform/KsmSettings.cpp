#include "platform/KsmSettings.h"

#include "platform/KsmDurable.h"
#include "platform/KsmPrompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A box names this many of what it lists and counts the rest: a file with
// hundreds of damaged lines gave a box taller than the screen, its OK out of
// sight.
constexpr qsizetype kNamedInBox = 5;

// The first of `named` joined, the rest counted: "a, b, c, d, e and 395
// more lines".
QString NamedFew(const QStringList& named, const QString& things) {
    if (named.size() <= kNamedInBox + 1) return named.join(QStringLiteral(", "));
    return QStringLiteral("%1 and %2 more %3")
        .arg(named.first(kNamedInBox).join(QStringLiteral(", ")))
        .arg(named.size() - kNamedInBox)
        .arg(things);
}

// Set once a failed change was shown and until a change is stored again: a
// window storing several values on a full disk shows one box.
bool g_failureShown = false;
// Every change refused in this run (SettingsFile::refusedChanges).
int g_refusedChanges = 0;

// The keys whose values `file` does not hold as `values` has them: missing,
// added or read back otherwise.
QStringList KeysReadBackOtherwise(const QSettings& file, const QVariantMap& values) {
    QStringList keys;
    for (const QString& key : file.allKeys()) {
        const auto it = values.constFind(key);
        if (it == values.constEnd() || file.value(key) != *it) keys.append(key);
    }
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (!file.contains(it.key())) keys.append(it.key());
    return keys;
}

// Whether the staged settings file at `path`, read back otherwise than
// written, was cut by its disk: the disk is asked only for the room the file
// needs (as much as the file it replaces holds, or it holds itself, and a
// page more), so a disk with a few kilobytes left is not called full for a
// file of a few hundred bytes.
QString WhyStagedSettingsWereCut(const QString& path, qint64 replacedSize) {
    return ksm::WhyFileTakesNoMore(path, std::max(replacedSize, QFileInfo(path).size()) + 4096);
}

// Why the settings' folder takes no more, found with a file of its own
// there: the file that was refused may be gone (Qt takes its own temporary
// file away again), and a first start has no settings file to probe. Asks
// for two pages; empty when the folder takes them.
QString WhyFolderTakesNoMore(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("/.Ksm-probe-XXXXXX"));
    if (!probe.open()) return ksm::FileErrorText(probe);
    return ksm::WhyFileTakesNoMore(probe.fileName(), 2 * 4096);
}

// Why a settings file was refused: what its file says (`path`, when it is
// still there), else what its folder says, else that it was cut.
QString WhySettingsRefused(const QString& path, const QString& folder, qint64 room = ksm::kTakesNoMoreProbe) {
    QString why = QFileInfo::exists(path) ? ksm::WhyFileTakesNoMore(path, room) : QString();
    if (why.isEmpty()) why = WhyFolderTakesNoMore(folder);
    return why.isEmpty() ? QStringLiteral("it could not be written whole") : why;
}

void RemoveStagedSettings(const QStringList& paths) {
    for (const QString& path : paths) QFile::remove(path);
}

// A settings file written beside the one it replaces and read back. Qt's
// own write does not see a refused last block (a full disk leaves an empty
// file in place), so the file is read back whole under a name Qt has not
// seen (Qt would answer a file it wrote from memory).
struct StagedSettings {
    QString path;        // the file read back; empty when it could not be written
    QString why;         // why not, in words
    QVariantMap values;  // what was written
    QStringList differing;  // keys not read back as written
};

StagedSettings StageSettings(const QString& folder, const QString& name, const std::function<void(QSettings&)>& fill) {
    StagedSettings result;
    QTemporaryFile staged(folder + QStringLiteral("/.") + name + QStringLiteral("-XXXXXX"));
    staged.setAutoRemove(false);
    if (!staged.open()) {
        result.why = ksm::FileErrorText(staged);
        return result;
    }
    const QString stagedPath = staged.fileName();
    staged.close();
    const QString readPath = stagedPath + QStringLiteral(".read");
    bool written = false;
    {
        QSettings next(stagedPath, QSettings::IniFormat);
        fill(next);
        next.sync();
        written = next.status() == QSettings::NoError;
        for (const QString& key : next.allKeys()) result.values.insert(key, next.value(key));
    }
    written = written && std::rename(QFile::encodeName(stagedPath).constData(),
                                     QFile::encodeName(readPath).constData()) == 0;
    if (written) {
        const QSettings back(readPath, QSettings::IniFormat);
        written = back.status() == QSettings::NoError;
        if (written) result.differing = KeysReadBackOtherwise(back, result.values);
    }
    if (!written) {
        result.why = WhySettingsRefused(QFileInfo::exists(readPath) ? readPath : stagedPath, folder);
        RemoveStagedSettings({readPath, stagedPath});
        return result;
    }
    result.path = readPath;
    return result;
}

// Whether a settings file may not be changed: nobody has the right to
// write it (the user made it read-only), or it cannot be opened for writing
// (another user's file in the user's folder). Such a file is read and never
// replaced: its folder would let a rename put a new file in its place.
bool IsReadOnlySettingsFile(const QString& path) {
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(QFile::permissions(path) & anyWrite)) return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EPERM || errno == EROFS;
    ::close(fd);
    return false;
}

// Writes the file of `current` anew with `change` made; empty when done, else
// why not in words. The new file is put in place only once it reads back as
// written. A value of the old file Qt does not write back as it read it (a
// file edited by hand or damaged: "a=<NUL>,") would never read back the
// same, and every change would be refused for good: such values are dropped
// (named in `dropped`) and the file is kept without them, provided the disk
// took the whole file and the change itself reads back as made.
QString ReplaceSettingsFile(const QSettings& current, const QString& path,
                            const std::function<void(QSettings&)>& change, QStringList* dropped) {
    // A settings file kept elsewhere through a link is replaced where it lies.
    const QFileInfo named(path);
    const QFileInfo target(named.exists() ? named.canonicalFilePath() : named.absoluteFilePath());
    // A file the user made read-only (or another user's) is left as it is.
    if (target.exists() && IsReadOnlySettingsFile(target.absoluteFilePath()))
        return QStringLiteral("the file is read-only");
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) return QStringLiteral("its folder cannot be made (%1)").arg(ksm::WriteErrorText(errno));

    StagedSettings staged = StageSettings(folder, target.fileName(), [&](QSettings& next) {
        for (const QString& key : current.allKeys()) next.setValue(key, current.value(key));
        change(next);
    });
    if (staged.path.isEmpty()) return staged.why;
    if (!staged.differing.isEmpty()) {
        // A disk that takes no more cut the file short: nothing is dropped.
        QString why = WhyStagedSettingsWereCut(staged.path, target.exists() ? target.size() : 0);
        // What the change wrote or removed must read back as made.
        for (const QString& key : staged.differing) {
            const bool changed = !current.contains(key) || !staged.values.contains(key) ||
                                 current.value(key) != staged.values.value(key);
            if (changed && why.isEmpty()) why = WhySettingsRefused(QString(), folder);
        }
        QFile::remove(staged.path);
        if (!why.isEmpty()) return why;
        const QStringList unkept = staged.differing;
        QVariantMap kept = staged.values;
        for (const QString& key : unkept) kept.remove(key);
        staged = StageSettings(folder, target.fileName(), [&](QSettings& next) {
            for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) next.setValue(it.key(), it.value());
        });
        if (staged.path.isEmpty()) return staged.why;
        if (!staged.differing.isEmpty()) {
            why = WhySettingsRefused(staged.path, folder);
            QFile::remove(staged.path);
            return why;
        }
        *dropped = unkept;
    }
    const QString readPath = staged.path;
    // The temporary file was made for the owner alone: a new settings file
    // is made as a file of the user's usually is.
    QFile::setPermissions(readPath, target.exists() ? target.permissions()
                                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                          QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(readPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        const int error = errno;
        QFile::remove(readPath);
        return ksm::WriteErrorText(error);
    }
    return {};
}

// ---- lines Qt reads on into the next ------------------------------------------
//
// Qt reads a line of the file on into the next while a quote stands open in
// it (or a backslash ends it): one line damaged by hand or by another
// program (Name="abc) swallows every line after it into its one value, the
// remembered database among them, and the next change would store that for
// good. Such a line never reads back as it stands, so it is made a comment
// where it lies, before Qt reads the file: its first character becomes ";",
// a write of one byte that needs no room on the disk, so the repair works on
// a full disk as well. A section's name that folds takes its lines with it
// (they would fall into the section above). What was dropped is named once.

struct FoldedLine {
    qint64 offset;  // of the line's first character
    int number;     // 1-based
    QByteArray text;
};

bool IsIniSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Whether Qt reads the line `line` (without its end) on into the next.
bool FoldsIntoNext(QByteArrayView line) {
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size()) return true;  // the backslash takes the line's end
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            return false;  // the rest is a comment
        }
    }
    return inQuotes;
}

QList<FoldedLine> FoldedLines(const QByteArray& data) {
    QList<FoldedLine> lines;
    bool sectionDropped = false;
    int number = 0;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r') ++end;
        ++number;
        qsizetype first = start;
        while (first < end && IsIniSpace(data[first])) ++first;
        if (first < end && data[first] != ';') {
            const QByteArrayView line(data.constData() + first, end - first);
            const bool section = data[first] == '[';
            const bool folds = FoldsIntoNext(line);
            if (section) sectionDropped = folds;
            if (folds || sectionDropped) lines.append({first, number, line.toByteArray()});
        }
        start = end + 1;
        // "\r\n" is one line end.
        if (end < data.size() && data[end] == '\r' && start < data.size() && data[start] == '\n') ++start;
    }
    return lines;
}

QString NamedLines(const QList<FoldedLine>& lines) {
    QStringList named;
    for (const FoldedLine& l : lines) {
        QString text = QString::fromUtf8(l.text);
        if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
        named << QStringLiteral("line %1 (%2)").arg(l.number).arg(text);
    }
    return NamedFew(named, QStringLiteral("lines"));
}

// What the settings are read from and what the user was told.
struct MendedSettings {
    QString readPath;  // the file Qt reads
    QString told;      // the warning, empty when there is none
    bool readOnly = false;  // the warning said that changes will not be kept
};

// The file last found whole, or read through a mended copy, by its size and
// time: it is not read again until either changes.
struct ScannedFile {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    // A file that could not be mended where it lies is read from a copy
    // with the lines made comments, private to the user, for the rest of the
    // run (its settings cannot be changed anyway).
    std::shared_ptr<QTemporaryFile> mendedCopy;
};

// A copy of `data` with the lines `folded` made comments, for reading; null
// when it cannot be made (the file is then read as it stands).
std::shared_ptr<QTemporaryFile> MendedCopy(QByteArray data, const QList<FoldedLine>& folded) {
    for (const FoldedLine& l : folded) data[l.offset] = ';';
    auto copy = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/Ksm.ini-XXXXXX"));
    if (!copy->open() || copy->write(data) != data.size() || !copy->flush()) return {};
    copy->close();
    return copy;
}

// Makes the lines of the file at `path` that Qt reads on into the next
// comments; where they cannot be made comments in the file (read-only, or
// refused) the file is read through a copy that has them so. Either way the
// lines are left out and the rest, the remembered database among it, is read.
MendedSettings CommentFoldedLines(const QString& path) {
    static QMutex mutex;
    static ScannedFile scanned;
    const QMutexLocker lock(&mutex);
    const QFileInfo info(path);
    if (!info.isFile()) return {path, {}};
    if (scanned.path == path && scanned.size == info.size() && scanned.modified == info.lastModified())
        return {scanned.mendedCopy ? scanned.mendedCopy->fileName() : path, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {path, {}};
    const QByteArray data = file.readAll();
    file.close();
    const QList<FoldedLine> folded = FoldedLines(data);
    if (folded.isEmpty()) {
        scanned = {path, info.size(), info.lastModified(), {}};
        return {path, {}};
    }
    const bool readOnly = IsReadOnlySettingsFile(path);
    QString why;
    const int fd = readOnly ? -1 : ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (readOnly) {
        why = QStringLiteral("read-only");
    } else if (fd < 0) {
        why = ksm::WriteErrorText(errno);
    } else {
        for (const FoldedLine& l : folded)
            if (::pwrite(fd, ";", 1, l.offset) != 1) {
                why = ksm::WriteErrorText(errno);
                break;
            }
        if (why.isEmpty() && ::fsync(fd) != 0) why = ksm::WriteErrorText(errno);
        ::close(fd);
    }
    // Qt reads a file again only when its size or time changed.
    const QFileInfo after(path);
    if (why.isEmpty() && after.lastModified() == info.lastModified()) {
        QFile touched(path);
        if (touched.open(QIODevice::ReadWrite))
            touched.setFileTime(info.lastModified().addMSecs(1), QFileDevice::FileModificationTime);
    }
    // Told once for this state of the file, also when it could not be mended.
    const QFileInfo now(path);
    scanned = {path, now.size(), now.lastModified(), why.isEmpty() ? nullptr : MendedCopy(data, folded)};
    const QString shown = QDir::toNativeSeparators(path);
    const QString readPath = scanned.mendedCopy ? scanned.mendedCopy->fileName() : path;
    if (why.isEmpty())
        return {readPath, QStringLiteral("The settings file \"%1\" held lines that cannot be read as they stand; "
                                         "they were dropped: %2.")
                              .arg(shown, NamedLines(folded))};
    if (readOnly)
        return {readPath,
                QStringLiteral("The settings file \"%1\" is read-only and holds lines that cannot be "
                                         "read as they stand: %2. They are left out and the rest of the file is "
                                         "read; the file is left as it is, so changes of settings will not be "
                                         "kept.")
                    .arg(shown, NamedLines(folded)),
                true};
    return {readPath, QStringLiteral("The settings file \"%1\" holds lines that cannot be read as they stand: %2. "
                                     "They are left out and the rest of the file is read; the file could not be "
                                     "mended: %3.")
                          .arg(shown, NamedLines(folded), why)};
}

// The box is shown with no lock held: its event loop may read settings.
// Answers the file the settings are read from.
QString DropFoldedLines(const QString& path) {
    const MendedSettings mended = CommentFoldedLines(path);
    if (!mended.told.isEmpty())
        ksm::prompter().message(ksm::BoxIcon::Warning, QStringLiteral("Kestrum"), mended.told, {QStringLiteral("OK")},
                                0, 0);
    // The warning said that changes will not be kept: the start's own
    // changes are refused without a box of their own, a person's next
    // change (SettingsFile::beginChange) is told again.
    if (mended.readOnly) g_failureShown = true;
    return mended.readPath;
}

} // namespace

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

// A file whose lines Qt would read on into the next is mended first (or
// read through a mended copy).
SettingsFile::SettingsFile(const QString& organisation)
    : m_path(SettingsFilePath(organisation)),
      m_s(std::make_unique<QSettings>(DropFoldedLines(m_path), QSettings::IniFormat)) {}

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

bool SettingsFile::store(const std::function<void(QSettings&)>& change) {
    const QString path = m_path;
    const QFileInfo before(path);
    QStringList dropped;
    const QString why = ReplaceSettingsFile(*m_s, path, change, &dropped);
    if (!dropped.isEmpty())
        prompter().message(BoxIcon::Warning, QStringLiteral("Kestrum"),
                           QStringLiteral("The settings file \"%1\" held values that cannot be read back as they "
                                          "stand; they were dropped: %2.")
                               .arg(QDir::toNativeSeparators(path), NamedFew(dropped, QStringLiteral("values"))),
                           {QStringLiteral("OK")}, 0, 0);
    if (!why.isEmpty()) {
        if (!g_failureShown)
            prompter().message(BoxIcon::Error, QStringLiteral("Kestrum"),
                               QStringLiteral("The settings could not be saved in \"%1\": %2. The change was not kept.")
                                   .arg(QDir::toNativeSeparators(path), why),
                               {QStringLiteral("OK")}, 0, 0);
        g_failureShown = true;
        ++g_refusedChanges;
        return false;
    }
    g_failureShown = false;
    // Qt reads the file again only when its size or time changed; a change
    // of the same size within the same millisecond would go unseen.
    const QFileInfo after(path);
    if (before.exists() && after.size() == before.size() && after.lastModified() == before.lastModified()) {
        QFile f(path);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(before.lastModified().addMSecs(1), QFileDevice::FileModificationTime);
    }
    m_s->sync();
    return true;
}

bool SettingsFile::writeString(const QString& section, const QString& ident, const QString& value) {
    if (section.isEmpty() || ident.isEmpty()) return false;
    const QString key = actualKey(section, ident);
    // Storing the same text again would still rewrite the file.
    if (m_s->contains(key)) {
        const QVariant stored = m_s->value(key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == value) return true;
    }
    return store([&](QSettings& s) { s.setValue(key, value); });
}

bool SettingsFile::writeInteger(const QString& section, const QString& ident, int value) {
    return writeString(section, ident, QString::number(value));
}

bool SettingsFile::writeBool(const QString& section, const QString& ident, bool value) {
    return writeString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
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

bool SettingsFile::writeRootInteger(const QString& ident, int value) {
    if (ident.isEmpty()) return false;
    const QString key = actualRootKey(ident);
    const QString text = QString::number(value);
    if (m_s->contains(key) && m_s->value(key).typeId() == QMetaType::QString && m_s->value(key).toString() == text)
        return true;
    return store([&](QSettings& s) { s.setValue(key, text); });
}

QStringList SettingsFile::sections() const { return m_s->childGroups(); }

QStringList SettingsFile::idents(const QString& section) const {
    m_s->beginGroup(actualSection(section));
    QStringList keys = m_s->childKeys();
    m_s->endGroup();
    return keys;
}

bool SettingsFile::remove(const QString& section, const QString& ident) {
    const QString key = actualKey(section, ident);
    if (!m_s->contains(key)) return true;
    return store([&](QSettings& s) { s.remove(key); });
}

bool SettingsFile::removeSection(const QString& section) {
    const QString group = actualSection(section);
    if (!m_s->childGroups().contains(group)) return true;
    return store([&](QSettings& s) { s.remove(group); });
}

void SettingsFile::sync() { m_s->sync(); }

QString SettingsFile::fileName() const { return m_path; }

int SettingsFile::refusedChanges() { return g_refusedChanges; }
void SettingsFile::beginChange() { g_failureShown = false; }

} // namespace ksm
