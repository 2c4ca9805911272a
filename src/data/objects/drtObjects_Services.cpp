#include "data/objects/drtObjects_Services.h"

#include "data/db/drtUtils.h"
#include "data/objects/KsmDecodedPictures.h"
#include "platform/KsmLateLibrary.h"
#include "platform/KsmWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <zip.h>

#include <limits>
#include <memory>
#include <cstdio>

// ---- file dialogs -------------------------------------------------------------

QString KsmDialogFilter(const QString& pairs) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (pattern.isEmpty()) continue;
            patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) continue;
        QString description = parts[i].trimmed();
        description.remove(trailingPatterns);
        const QString list = patterns.join(QLatin1Char(' '));
        filters.append(description.isEmpty() ? list
                                             : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString KsmDialogSuffix(const QString& defaultExt) {
    const QString first = defaultExt.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString suffix = first.mid(first.lastIndexOf(QLatin1Char('.')) + 1);
    if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))) return {};
    return suffix;
}

ksm::FileDialogRequest TKsmFileDialogSetup::Request(ksm::FileDialogKind kind) const {
    ksm::FileDialogRequest r;
    r.kind = kind;
    r.caption = Title;
    r.directory = InitialDir;
    r.filter = KsmDialogFilter(Filter);
    r.defaultSuffix = KsmDialogSuffix(DefaultExt);
    return r;
}

namespace {

struct FileTypeTexts {
    const char* filter;
    const char* defaultExt;
};

// Pictures are the formats the program can read: enhanced metafiles and
// metafiles are left out.
constexpr FileTypeTexts kFileTypes[] = {
    {"Comma separated files (*.csv)|*.csv|All files (*.*)|*.*", "*.csv"},
    {"Kestrum database (*.ksm)|*.ksm|All files (*.*)|*.*", "*.ksm"},
    {"Text file (*.txt)|*.txt|All files (*.*)|*.*", "*.txt"},
    {"BDO Super League database (*.sld)|*.sld|All files (*.*)|*.*", "*.sld"},
    {"XML file (*.xml)|*.xml|All files (*.*)|*.*", "*.xml"},
    {"PDF Files (*.pdf)|*.pdf|All files (*.*)|*.*", "*.pdf"},
    {"All (*.gif;*.jpg;*.bmp)|*.gif;*.jpg;*.bmp|GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg"
     "|Bitmaps (*.bmp)|*.bmp",
     "*.jpg;*.bmp;*.gif"},
};

QString withTrailingSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

TKsmDialog::TKsmDialog(int fileType) : FFileType(fileType) {
    FProgramFolder = ProgramDir();
    FOpen.FileMustExist = true;
    FOpenPicture.FilterIndex = 1;
    for (TKsmFileDialogSetup* d : {&FOpen, &FSave, &FOpenPicture})
        d->InitialDir = FProgramFolder;
    FFolderName = FProgramFolder;
    ApplyFileType();
}

void TKsmDialog::ApplyFileType() {
    if (FFileType >= 0 && FFileType < static_cast<int>(std::size(kFileTypes))) {
        const FileTypeTexts& t = kFileTypes[FFileType];
        const QString filter = QString::fromLatin1(t.filter);
        if (FFileType == ftPicture)
            FOpenPicture.Filter = filter;
        else
            FOpen.Filter = filter;
        FOpen.DefaultExt = QString::fromLatin1(t.defaultExt);
    }
    FOpen.FilterIndex = 1;
    FSave.Filter = FOpen.Filter;
    FSave.DefaultExt = FOpen.DefaultExt;
    FSave.FilterIndex = FOpen.FilterIndex;
}

void TKsmDialog::SetTitle(const QString& text) {
    FTitle = text;
    for (TKsmFileDialogSetup* d : {&FOpen, &FSave, &FOpenPicture})
        d->Title = text;
}

bool TKsmDialog::Execute() {
    const TKsmFileDialogSetup& dialog = FFileType == ftPicture ? FOpenPicture : FOpen;
    const QString chosen = ksm::prompter().fileDialog(dialog.Request(ksm::FileDialogKind::Open));
    if (chosen.isEmpty()) return false;
    const QFileInfo info(chosen);
    if (dialog.FileMustExist && !info.isFile()) return false;
    FFileName = info.absoluteFilePath();
    FFolderName = withTrailingSlash(info.absolutePath());
    return true;
}

// ---- pictures -------------------------------------------------------------------

static void initPictureResources() {
    Q_INIT_RESOURCE(kestrum_pictures);
}

QString KsmResourcePath(const QString& type, const QString& name) {
    static const bool ready = (initPictureResources(), true);
    (void)ready;
    const QDir root(QStringLiteral(":/ksm"));
    for (const QString& t : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (t.compare(type, Qt::CaseInsensitive) != 0) continue;
        const QDir folder(root.filePath(t));
        for (const QString& n : folder.entryList(QDir::Files))
            if (n.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(n);
    }
    return {};
}

QImage KsmResourceImage(const QString& type, const QString& name) {
    // The pictures of every start are in the program as pixels: the image
    // reads them in place and never writes them (a change would copy).
    for (int i = 0; i < kDecodedPictureCount; ++i) {
        const KsmDecodedPicture& p = kDecodedPictures[i];
        if (type.compare(QLatin1String(p.type), Qt::CaseInsensitive) == 0 &&
            name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return QImage(p.pixels, p.width, p.height, p.width * 4, QImage::Format_RGB32);
    }
    // The others never change while the program runs either: each is
    // decoded once.
    static QMutex mutex;
    static QHash<QString, QImage> decoded;
    const QString path = KsmResourcePath(type, name);
    if (path.isEmpty()) return {};
    const QMutexLocker lock(&mutex);
    const auto known = decoded.constFind(path);
    if (known != decoded.cend()) return *known;
    // The folder says the format, so the reader does not wake every image
    // plugin to ask which of them knows the file; it still looks at the
    // content should the format be another.
    QImageReader reader(path, type.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0 ? "jpeg" : "png");
    reader.setAutoDetectImageFormat(true);
    const QImage image = reader.read();
    if (!image.isNull()) decoded.insert(path, image);
    return image;
}

QImage TKsmJPEGBitmap::LoadJpeg(const QString& resourceName) {
    return KsmResourceImage(QStringLiteral("JPEG"), resourceName);
}

bool TKsmJPEGBitmap::LoadBitmap(const QString& resourceName, QImage& bitmap) {
    const QImage jpeg = LoadJpeg(resourceName);
    if (jpeg.isNull()) return false;
    bitmap = jpeg.convertToFormat(QImage::Format_RGB32);
    return true;
}

// ---- zip archives -----------------------------------------------------------------

namespace {

// The functions of libzip the archives use, loaded by the first archive the
// program opens or makes; ZIP(f) calls one (a function missing here does
// not compile).
#define KSM_ZIP_FUNCTIONS(X)                                                                                          \
    X(zip_close) X(zip_discard) X(zip_error_fini) X(zip_error_init) X(zip_error_init_with_code) X(zip_error_strerror) \
    X(zip_fclose) X(zip_file_add) X(zip_file_get_error) X(zip_fopen_index) X(zip_fread) X(zip_get_error)             \
    X(zip_get_name) X(zip_get_num_entries) X(zip_open) X(zip_open_from_source) X(zip_source_file)                    \
    X(zip_source_file_create) X(zip_source_free) X(zip_stat_index) X(zip_stat_init)

struct ZipFunctions {
    KSM_ZIP_FUNCTIONS(KSM_LATE_MEMBER)
};

const ksm::LateTable<ZipFunctions>& Zip() {
    static const auto table = ksm::loadLateTable<ZipFunctions>("zip", 4, [](ksm::LateFunctions& lib, ZipFunctions& fn) {
#define KSM_ZIP_BIND(f) lib.bind(fn.f, #f);
        KSM_ZIP_FUNCTIONS(KSM_ZIP_BIND)
#undef KSM_ZIP_BIND
    });
    return table;
}

#define ZIP(f) (Zip().fn.f)

// Every archive call checks this first: libzip loaded with every function.
bool ZipLoaded(QString& error) {
    if (Zip().ok) return true;
    error = QStringLiteral("Archives cannot be read or written: %1").arg(Zip().why);
    return false;
}

struct ZipCloser {
    void operator()(zip_t* za) const { ZIP(zip_discard)(za); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(int code) {
    zip_error_t error;
    ZIP(zip_error_init_with_code)(&error, code);
    const QString text = QString::fromLocal8Bit(ZIP(zip_error_strerror)(&error));
    ZIP(zip_error_fini)(&error);
    return text;
}

QString zipErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(ZIP(zip_error_strerror)(error));
}

// Where the archive begins inside the file when other data comes first,
// worked out from its end record; 0 when it starts the file or none is found.
qint64 archiveStartOffset(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    constexpr qint64 endRecordSize = 22;
    const qint64 size = file.size();
    const qint64 tail = qMin<qint64>(size, endRecordSize + 0xFFFF);
    if (tail < endRecordSize || !file.seek(size - tail)) return 0;
    const QByteArray data = file.read(tail);
    auto word32 = [&](qsizetype at) {
        return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8 |
               quint32(quint8(data[at + 2])) << 16 | quint32(quint8(data[at + 3])) << 24;
    };
    for (qsizetype at = data.size() - endRecordSize; at >= 0; --at) {
        if (data[at] != 'P' || data[at + 1] != 'K' || data[at + 2] != 5 || data[at + 3] != 6) continue;
        const qint64 recordPos = size - tail + at;
        const qint64 start = recordPos - qint64(word32(at + 12)) - qint64(word32(at + 16));
        return qMax<qint64>(start, 0);
    }
    return 0;
}

ZipHandle openForReading(const QString& path, QString& error) {
    if (!ZipLoaded(error)) return nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    int code = 0;
    if (zip_t* za = ZIP(zip_open)(fileName.constData(), ZIP_RDONLY, &code)) return ZipHandle(za);
    error = QStringLiteral("Cannot open archive %1: %2").arg(path, zipErrorText(code));
    if (code == ZIP_ER_OPEN || code == ZIP_ER_NOENT || code == ZIP_ER_READ) return nullptr;

    const qint64 start = archiveStartOffset(path);
    if (start <= 0) return nullptr;
    zip_error_t zerr;
    ZIP(zip_error_init)(&zerr);
    zip_source_t* source = ZIP(zip_source_file_create)(fileName.constData(), zip_uint64_t(start), 0, &zerr);
    zip_t* za = source ? ZIP(zip_open_from_source)(source, ZIP_RDONLY, &zerr) : nullptr;
    if (!za && source) ZIP(zip_source_free)(source);
    ZIP(zip_error_fini)(&zerr);
    if (za) error.clear();
    return ZipHandle(za);
}

// The entry's name without its folders (either separator); empty for a
// folder entry or a name that is no plain file name.
QString entryBaseName(zip_t* za, zip_uint64_t index) {
    const char* raw = ZIP(zip_get_name)(za, index, ZIP_FL_ENC_GUESS);
    if (!raw) return {};
    const QString name = QString::fromUtf8(raw);
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString base = name.mid(cut + 1);
    if (base == QLatin1String(".") || base == QLatin1String("..")) return {};
    return base;
}

QRegularExpression maskExpression(const QString& mask) {
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(mask.isEmpty() ? QStringLiteral("*") : mask),
        QRegularExpression::CaseInsensitiveOption);
}

constexpr qint64 kMegabyte = 1024 * 1024;

QString megabytes(qint64 bytes) { return QString::number((bytes + kMegabyte - 1) / kMegabyte); }

// What one entry may unpack to: a database is a few megabytes, and an
// archive that unpacks hundreds of times its own size (an archive made to
// fill the disk) is stopped there. Entries of a few megabytes are never cut
// for their ratio: an empty database packs very small.
qint64 entryLimit(zip_t* za, zip_uint64_t index) {
    zip_stat_t st;
    ZIP(zip_stat_init)(&st);
    qint64 packed = 0;
    if (ZIP(zip_stat_index)(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE))
        packed = static_cast<qint64>(qMin<zip_uint64_t>(st.comp_size, zip_uint64_t(kZipEntryMaxBytes)));
    return qMin(kZipEntryMaxBytes, qMax(kZipEntryRatioFloorBytes, packed * kZipEntryMaxRatio));
}

// What all entries of the archive together may unpack to: the same bounds,
// held against the archive file's size, so that many small entries (each
// below the ratio's floor) cannot fill the disk between them.
qint64 archiveLimit(const QString& archive) {
    const qint64 size = qMin(QFileInfo(archive).size(), kZipArchiveMaxBytes);
    return qMin(kZipArchiveMaxBytes, qMax(kZipEntryRatioFloorBytes, size * kZipEntryMaxRatio));
}

// The size the archive gives for an entry (-1 when it gives none).
qint64 declaredSize(zip_t* za, zip_uint64_t index) {
    zip_stat_t st;
    ZIP(zip_stat_init)(&st);
    if (ZIP(zip_stat_index)(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return -1;
    return st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(st.size);
}

QString tooLargeText(const QString& name, qint64 limit, bool whole) {
    return whole ? QStringLiteral("Cannot extract %1: the archive unpacks to more than %2 MB.").arg(name, megabytes(limit))
                 : QStringLiteral("Cannot extract %1: it unpacks to more than %2 MB.").arg(name, megabytes(limit));
}

// Copies one entry into the open file `out`, at most `limit` bytes, the
// archive's remaining allowance `left` counted down by the bytes written
// (the sizes in the archive's directory may lie: the bytes count).
bool writeEntry(zip_t* za, zip_uint64_t index, const QString& name, QFile& out, qint64 limit, qint64 total,
                qint64& left, QString& error) {
    zip_file_t* entry = ZIP(zip_fopen_index)(za, index, 0);
    if (!entry) {
        error = QStringLiteral("Cannot read %1 from the archive: %2").arg(name, zipErrorText(ZIP(zip_get_error)(za)));
        return false;
    }
    bool ok = true;
    char buffer[65536];
    qint64 copied = 0;
    while (ok) {
        const zip_int64_t n = ZIP(zip_fread)(entry, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            error = QStringLiteral("Cannot read %1 from the archive: %2")
                        .arg(name, zipErrorText(ZIP(zip_file_get_error)(entry)));
            ok = false;
        } else if (copied + n > limit) {
            error = tooLargeText(name, limit, false);
            ok = false;
        } else if (n > left) {
            error = tooLargeText(name, total, true);
            ok = false;
        } else if (out.write(buffer, n) != n) {
            error = QStringLiteral("Cannot write %1: %2").arg(name, out.errorString());
            ok = false;
        } else {
            copied += n;
            left -= n;
        }
    }
    ZIP(zip_fclose)(entry);
    if (ok && !out.flush()) {
        error = QStringLiteral("Cannot write %1: %2").arg(name, out.errorString());
        ok = false;
    }
    return ok;
}

} // namespace

bool TKsmZip::SetFileName(const QString& fileName) {
    FFileName = fileName;
    return AddFile(false);
}

bool TKsmZip::AddFile(bool deleteSource) {
    FErrorText.clear();
    const QFileInfo source(FFileName);
    if (FFileName.isEmpty() || !source.isFile()) return true;
    if (!ZipLoaded(FErrorText)) return false;

    int code = 0;
    ZipHandle za(ZIP(zip_open)(QFile::encodeName(FArchiveName).constData(), ZIP_CREATE, &code));
    if (!za) {
        FErrorText = QStringLiteral("Cannot open archive %1: %2").arg(FArchiveName, zipErrorText(code));
        return false;
    }
    zip_source_t* data =
        ZIP(zip_source_file)(za.get(), QFile::encodeName(source.absoluteFilePath()).constData(), 0, 0);
    if (!data) {
        FErrorText =
            QStringLiteral("Cannot add %1: %2").arg(FFileName, zipErrorText(ZIP(zip_get_error)(za.get())));
        return false;
    }
    if (ZIP(zip_file_add)(za.get(), source.fileName().toUtf8().constData(), data,
                     ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        ZIP(zip_source_free)(data);
        FErrorText =
            QStringLiteral("Cannot add %1: %2").arg(FFileName, zipErrorText(ZIP(zip_get_error)(za.get())));
        return false;
    }
    if (ZIP(zip_close)(za.get()) != 0) {
        FErrorText = QStringLiteral("Cannot write archive %1: %2")
                         .arg(FArchiveName, zipErrorText(ZIP(zip_get_error)(za.get())));
        return false;
    }
    za.release(); // closed and freed by zip_close
    if (deleteSource) QFile::remove(source.absoluteFilePath());
    return true;
}

QStringList TKsmZip::EntryNames(const QString& mask) {
    FErrorText.clear();
    ZipHandle za = openForReading(FArchiveName, FErrorText);
    if (!za) return {};
    const QRegularExpression match = maskExpression(mask);
    QStringList names;
    const zip_int64_t count = ZIP(zip_get_num_entries)(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString base = entryBaseName(za.get(), zip_uint64_t(i));
        if (!base.isEmpty() && match.match(base).hasMatch()) names.append(base);
    }
    return names;
}

namespace {

// An entry's base name inside `folder`; QDir::filePath would take a name
// beginning with ":" for a resource path.
QString EntryPath(const QDir& folder, const QString& base) { return folder.absolutePath() + QLatin1Char('/') + base; }

// The first name of the folder not taken (nor `planned` for another entry):
// `base` itself, else "name (n).ext".
QString FreeFileName(const QDir& folder, const QString& base, const QSet<QString>& planned) {
    auto free = [&planned](const QString& path) { return !planned.contains(path) && !QFileInfo::exists(path); };
    if (free(EntryPath(folder, base))) return EntryPath(folder, base);
    const QFileInfo info(base);
    const QString stem = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString path = EntryPath(folder, QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext));
        if (free(path)) return path;
    }
}

} // namespace

bool TKsmZip::ExtractFiles(const QString& mask, const QString& folder, QStringList* written, bool overwrite) {
    return Extract(mask, folder, written, overwrite, 0);
}

bool TKsmZip::ExtractFirstFile(const QString& mask, const QString& folder, QString* written) {
    QStringList files;
    const bool ok = Extract(mask, folder, &files, true, 1);
    if (written) *written = files.value(0);
    return ok;
}

bool TKsmZip::Extract(const QString& mask, const QString& folder, QStringList* written, bool overwrite,
                      int maxFiles) {
    FErrorText.clear();
    if (written) written->clear();
    ZipHandle za = openForReading(FArchiveName, FErrorText);
    if (!za) return false;
    const QDir target(QFileInfo(folder).absoluteFilePath());
    if (!target.exists() && !QDir().mkpath(target.path())) {
        FErrorText = QStringLiteral("Cannot create folder %1").arg(target.path());
        return false;
    }
    // Every entry is unpacked into a working folder beside its place first
    // and put in place only once all of them were read whole: an archive
    // that fails half way (damaged, too large, a full disk) leaves nothing of
    // it. An extraction killed half way leaves that folder, which the next
    // one here removes (and the next start, in the database folder).
    ksm::removeStaleWorkFolders(target.absolutePath(), {QLatin1String(kWorkPrefix)});
    // Made for the first entry, after its room on the disk was checked.
    std::unique_ptr<ksm::WorkFolder> work;
    struct Unpacked {
        QString temp;
        QString path;
    };
    // What was unpacked and not put in place goes with the working folder.
    QList<Unpacked> unpacked;
    const QRegularExpression match = maskExpression(mask);
    const qint64 total = archiveLimit(FArchiveName);
    qint64 left = total;
    QSet<QString> taken;
    QSet<QString> planned;
    const zip_int64_t count = ZIP(zip_get_num_entries)(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString base = entryBaseName(za.get(), zip_uint64_t(i));
        if (base.isEmpty() || !match.match(base).hasMatch() || taken.contains(base)) continue;
        if (maxFiles > 0 && taken.size() >= maxFiles) break;
        taken.insert(base);
        const QString path = overwrite ? EntryPath(target, base) : FreeFileName(target, base, planned);
        planned.insert(path);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
            FErrorText = QStringLiteral("Cannot write %1: it is a folder").arg(path);
            return false;
        }
        const qint64 limit = entryLimit(za.get(), zip_uint64_t(i));
        const qint64 size = declaredSize(za.get(), zip_uint64_t(i));
        if (size > limit || size > left) {
            FErrorText = tooLargeText(base, size > limit ? limit : total, size <= limit);
            return false;
        }
        // Checked first, so a full disk does not end the copy half way.
        const QStorageInfo disk(target.absolutePath());
        if (size > 0 && disk.isValid() && disk.bytesAvailable() < size + kMegabyte) {
            FErrorText = QStringLiteral("Cannot extract %1: it needs %2 MB, and the disk holding %3 has %4 MB free.")
                             .arg(base, megabytes(size + kMegabyte), target.absolutePath(),
                                  QString::number(disk.bytesAvailable() / kMegabyte));
            return false;
        }
        if (!work) {
            work = std::make_unique<ksm::WorkFolder>(target.absolutePath(), QLatin1String(kWorkPrefix));
            if (!work->isValid()) {
                FErrorText = QStringLiteral("Cannot write %1: %2").arg(path, work->errorString());
                return false;
            }
        }
        QFile out(work->filePath(QString::number(i)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            FErrorText = QStringLiteral("Cannot write %1: %2").arg(path, out.errorString());
            return false;
        }
        unpacked.append({out.fileName(), path});
        if (!writeEntry(za.get(), zip_uint64_t(i), base, out, limit, total, left, FErrorText)) return false;
        out.close();
    }
    for (const Unpacked& u : std::as_const(unpacked)) {
        // A link at the place is replaced, never written through; without
        // `overwrite` a file that has come meanwhile is kept.
        const bool placed = overwrite ? ::rename(QFile::encodeName(u.temp).constData(),
                                                 QFile::encodeName(u.path).constData()) == 0
                                      : QFile::rename(u.temp, u.path);
        if (!placed) {
            FErrorText = QStringLiteral("Cannot write %1").arg(u.path);
            return false;
        }
        if (written) written->append(u.path);
    }
    return true;
}

// ---- version ----------------------------------------------------------------------

QString TKsmVersioninfo::FormatVersion(quint32 mostSignificant, quint32 leastSignificant) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xFFFFu)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xFFFFu);
}

void TKsmVersioninfo::ReadVersion() { FVersion = FileVersionText(); }
