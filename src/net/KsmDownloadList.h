#pragma once
// The lists of ready-made competition databases on the web site: the six
// categories, the records of a list file, their order and grouping into the
// rows the download window shows, and the request path of one archive.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct TKsmDownloadCategory {
    QString Caption;
    QString ListFile;
    bool Dated = false;  // dated layout (date, file, title, division, division name, year)
};
// Index 0 is "<select database category>" (no list); 1..6 the categories.
const QList<TKsmDownloadCategory>& DownloadCategories();

struct TKsmDownloadRecord {
    QDate Date;           // dated layout; by-year layout: empty
    QString FileName;     // archive file name, as the list gives it
    QString Title;
    int Year = 0;
    int SortKey = 0;      // by-year layout: the second sort key
    int Division = 0;     // dated layout: the division number
    QString DivisionName;
};

struct TKsmDownloadList {
    QList<TKsmDownloadRecord> Records;  // in list order
    bool Complete = true;               // false: a record could not be read, loading ended there
};
// The records on the lines after the "<START>" line of a list file (read
// as UTF-8, else Windows-1252; lines end with CR LF, LF or CR). Loading
// ends, with the records read so far, at a record whose date or number is
// not one; a text without the marker lists nothing (Complete false).
TKsmDownloadList ParseDownloadList(const QByteArray& response, bool dated);

struct TKsmDownloadRow {
    bool Header = false;
    int Number = 0;       // data rows: 1, 2, 3 ...
    QString Cells[6];     // No, Date, Title, Year, Division (or the sort key), division number
    std::optional<TKsmDownloadRecord> Record;  // data rows
};
// The records sorted (dated: date descending, division ascending, year
// descending, title ascending; by year: year descending, then the sort key
// descending), with a header row above each group when there is more than
// one record, and numbered. `loaded` is the date shown in the by-year layout.
QList<TKsmDownloadRow> DownloadRows(QList<TKsmDownloadRecord> records, bool dated, const QDate& loaded);

// The request path of a record's archive in `category` (HttpGet
// percent-encodes it, so a blank in the name cannot break the request line).
// Nothing, with `error`, for a name that is not a plain file
// name, or a category-5 division outside 1 to 7.
std::optional<QString> DownloadPath(int category, const TKsmDownloadRecord& record, QString* error);
// A name without folder parts, "..", a leading dot or control characters.
bool IsPlainArchiveName(const QString& name);

// The status code of an HTTP response (0 when it has no status line).
int HttpStatusCode(const QByteArray& response);
// The body of an HTTP response: what follows the first blank line (the
// whole text when there is none).
QByteArray HttpBody(const QByteArray& response);

// ---- installing a downloaded archive ----------------------------------------

// The most databases one downloaded archive may bring: a ready-made download
// is one competition's database, a season's a few. An archive with more is
// refused whole, before anything of it is unpacked.
constexpr int kDownloadMaxDatabases = 10;
// The name of a download's working folder in the database folder (with six
// letters or digits after it): the archive and its unpacked databases stay
// there until they are installed.
inline constexpr const char* kDownloadWorkPrefix = ".download-";
// Removes what downloads and archive extractions that were killed left in
// the database folder `folder`; work still running (in another copy of the
// program) is left alone.
void RemoveDownloadLeftovers(const QString& folder);
