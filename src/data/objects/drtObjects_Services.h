#pragma once
// Small services of the domain module: the preset file dialog, pictures from
// the program's resources, zip archives and the program's version text.

#include "platform/KsmPrompter.h"

#include <QImage>
#include <QString>
#include <QStringList>

// ---- file dialogs -------------------------------------------------------------

// Turns a filter written as "description|pattern|description|pattern..."
// (patterns separated by ";") into the dialog's own form
// "description (pattern pattern);;...". "*.*" becomes "*", so that "All files"
// also lists files without an extension.
QString KsmDialogFilter(const QString& pairs);
// "*.csv" -> "csv"; "*.jpg;*.bmp" -> "jpg" (the first pattern's extension).
QString KsmDialogSuffix(const QString& defaultExt);

// The settings of one prepared file dialog.
struct TKsmFileDialogSetup {
    QString Title;
    QString InitialDir;
    QString Filter;      // description|pattern pairs
    QString DefaultExt;  // "*.csv"
    int FilterIndex = 0; // 1-based; 0 = none chosen
    bool FileMustExist = false;

    ksm::FileDialogRequest Request(ksm::FileDialogKind kind) const;
};

// A file dialog preset for one of seven file types:
// 0 CSV, 1 Kestrum database, 2 text, 3 Super League database, 4 XML, 5 PDF,
// 6 pictures.
class TKsmDialog {
  public:
    static constexpr int ftCsv = 0;
    static constexpr int ftDatabase = 1;
    static constexpr int ftText = 2;
    static constexpr int ftSuperLeague = 3;
    static constexpr int ftXml = 4;
    static constexpr int ftPdf = 5;
    static constexpr int ftPicture = 6;

    explicit TKsmDialog(int fileType);

    void SetTitle(const QString& text);
    QString Title() const { return FTitle; }
    int FileType() const { return FFileType; }

    // Shows the open dialog (types 0 to 5) or the picture dialog (type 6).
    // A confirmed choice sets FileName and FolderName and gives true; a
    // cancelled one keeps both and gives false.
    bool Execute();

    // The file of the last confirmed choice; empty before.
    QString FileName() const { return FFileName; }
    // Its folder with a trailing separator; the program folder before.
    QString FolderName() const { return FFolderName; }

    const TKsmFileDialogSetup& OpenDialog() const { return FOpen; }
    // Prepared like the open dialog; this class never shows it.
    const TKsmFileDialogSetup& SaveDialog() const { return FSave; }
    const TKsmFileDialogSetup& OpenPictureDialog() const { return FOpenPicture; }

  private:
    void ApplyFileType();

    TKsmFileDialogSetup FOpen;
    TKsmFileDialogSetup FSave;
    TKsmFileDialogSetup FOpenPicture;
    int FFileType = 0;
    QString FTitle;
    QString FProgramFolder;
    QString FFileName;
    QString FFolderName;
};

// ---- pictures -------------------------------------------------------------------

// The resource path (":/...") of a picture kept as a file of the program's
// resources (the "BITMAP" pictures), found by its type and name without
// regard to case; empty when there is none. The pictures built in already
// decoded (KsmDecodedPictures.h: the "JPEG" ones) have no path.
QString KsmResourcePath(const QString& type, const QString& name);
// The picture itself, of either kind; a null image when there is none.
QImage KsmResourceImage(const QString& type, const QString& name);

// Loads the program's JPEG resources ("ksmlogojpg": the logo).
class TKsmJPEGBitmap {
  public:
    TKsmJPEGBitmap() = delete;
    // The JPEG resource of that name; a null image when there is none.
    static QImage LoadJpeg(const QString& resourceName);
    // Draws the JPEG resource at 0,0 into `bitmap`, sized to the picture.
    // Returns false (and leaves `bitmap` as it was) when there is none.
    static bool LoadBitmap(const QString& resourceName, QImage& bitmap);
};

// ---- zip archives -----------------------------------------------------------------

// Limits of one extracted archive entry.
constexpr qint64 kZipEntryMaxBytes = 512LL * 1024 * 1024;
constexpr qint64 kZipEntryMaxRatio = 200;
constexpr qint64 kZipEntryRatioFloorBytes = 4LL * 1024 * 1024;
// Limit of all entries of one archive together: kZipArchiveMaxBytes, and
// past kZipEntryRatioFloorBytes no more than kZipEntryMaxRatio times the
// archive file's size.
constexpr qint64 kZipArchiveMaxBytes = 512LL * 1024 * 1024;

// Adds single files, without their folders, to a zip archive, and takes files
// out of one into a folder by their names alone.
class TKsmZip {
  public:
    // The name of an extraction's working folder beside its files, with
    // six letters or digits after it.
    static constexpr const char* kWorkPrefix = ".unpacking-";

    TKsmZip() = default;

    QString ArchiveName() const { return FArchiveName; }
    void SetArchiveName(const QString& name) { FArchiveName = name; }

    QString FileName() const { return FFileName; }
    // Stores the file to add and adds it at once, keeping the source.
    bool SetFileName(const QString& fileName);

    // Adds the file to add to the archive (created when missing; an entry of
    // the same name is replaced). A missing source adds nothing and is no
    // error. With `deleteSource` the source is deleted once the archive is
    // written. Returns false, with ErrorText, when the archive fails; the
    // source is then kept.
    bool AddFile(bool deleteSource);

    // Writes every file entry whose name (without its folders) matches the
    // wildcard `mask` (no case) into `folder`, under that name alone: no
    // entry can land outside the folder. Folders in the archive are not made;
    // of entries with the same name the first is taken. A file already in
    // the folder is replaced only when its entry was read whole. The archive
    // may follow other data (a saved server response): it is found by its end
    // record. Returns false, with ErrorText, when the archive cannot be read
    // or a file cannot be written; `written` lists the files written, in
    // archive order. Without `overwrite` no file of the folder is ever
    // replaced: an entry whose name is taken is written under the first free
    // name "base (2).ext", "base (3).ext", ...
    // An entry may unpack to at most kZipEntryMaxBytes, and to no more than
    // kZipEntryMaxRatio times its packed size once past
    // kZipEntryRatioFloorBytes; all entries together are held to the
    // archive's limit (kZipArchiveMaxBytes), counted from the bytes written.
    // A larger one is refused, as is one larger than the free space of the
    // folder's disk. Every entry is read whole before any file is put in
    // place: a failed extraction leaves the folder as it was and `written`
    // empty.
    bool ExtractFiles(const QString& mask, const QString& folder, QStringList* written = nullptr,
                      bool overwrite = true);
    // The first file entry matching `mask` alone, as ExtractFiles writes it;
    // `written` is the file written, empty when no entry matches.
    bool ExtractFirstFile(const QString& mask, const QString& folder, QString* written);

    // The names (without folders) of the file entries matching `mask`, in
    // archive order; empty when the archive cannot be read.
    QStringList EntryNames(const QString& mask = QStringLiteral("*"));

    QString ErrorText() const { return FErrorText; }

  private:
    // ExtractFiles of at most `maxFiles` entries (0: all).
    bool Extract(const QString& mask, const QString& folder, QStringList* written, bool overwrite, int maxFiles);

    QString FArchiveName;
    QString FFileName;
    QString FErrorText;
};

// ---- version ----------------------------------------------------------------------

// The program's version as "major.minor.release.build".
class TKsmVersioninfo {
  public:
    TKsmVersioninfo() { ReadVersion(); }
    void ReadVersion();
    QString Version() const { return FVersion; }

    // The text of a version kept as two 32-bit halves: major and minor in the
    // high and low word of `mostSignificant`, release and build in those of
    // `leastSignificant`.
    static QString FormatVersion(quint32 mostSignificant, quint32 leastSignificant);

  private:
    QString FVersion;
};
