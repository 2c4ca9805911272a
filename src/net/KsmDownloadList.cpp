/*
 * Turns the text of a database list into sorted, numbered rows and a chosen record into the server
 * path of its archive. ParseDownloadList makes records from the raw bytes, DownloadRows orders and
 * groups them, and DownloadPath takes one record back out of such a row. The same `dated` value
 * has to go to the parser and to the rows, as it decides which fields are filled and which ones
 * sort and group. HttpStatusCode and HttpBody take a raw HTTP response apart.
 */
#include "net/KsmDownloadList.h"

#include "data/files/KsmTextFile.h"
#include "data/objects/drtObjects_Services.h"
#include "net/drtObjects_FTP.h"
#include "platform/KsmWorkFolder.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

const QList<TKsmDownloadCategory>& DownloadCategories() {
    // The position in this list is the category number, and DownloadPath tests for 5 and 6 by
    // number. Moving or inserting an entry changes the folder its archives are asked from.
    static const QList<TKsmDownloadCategory> kCategories = {
        {QStringLiteral("<select database category>"), QString(), false},
        {QStringLiteral("International Tournaments"), QStringLiteral("ksmdbs.csv"), false},
        {QStringLiteral("British Inter-County Championships"), QStringLiteral("bicc.csv"), true},
        {QStringLiteral("Super League"), QStringLiteral("sl.csv"), false},
        {QStringLiteral("Youth tournaments and county"), QStringLiteral("youth.csv"), false},
        {QStringLiteral("BICC \"Ready to go\" datbases"), QStringLiteral("biccrtg.csv"), true},
        {QStringLiteral("Southern Section Youth  \"Ready to go\" datbases"), QStringLiteral("youthrtg.csv"), true},
    };
    return kCategories;
}

namespace {

// A whole number with blanks trimmed; an empty field counts 0.
bool ReadInt(const QString& field, int& out) {
    const QString t = field.trimmed();
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    // On failure toInt also sets `out` to 0, so the result has to be checked before the value is
    // used.
    out = t.toInt(&ok);
    return ok;
}

// "dd.mm.yyyy": characters 1-2 day, 4-5 month, 7-10 year.
bool ReadDate(const QString& field, QDate& out) {
    bool okD = false, okM = false, okY = false;
    // The separators are skipped, not compared: "05.11.2023" gives 05, 11 and 2023 by position
    // alone. QDate then turns down days that do not exist, such as 31.02.
    const int d = field.mid(0, 2).toInt(&okD);
    const int m = field.mid(3, 2).toInt(&okM);
    const int y = field.mid(6, 4).toInt(&okY);
    out = QDate(y, m, d);
    return okD && okM && okY && out.isValid();
}

} // namespace

TKsmDownloadList ParseDownloadList(const QByteArray& response, bool dated) {
    TKsmDownloadList list;
    // CR LF stands first so that the pair counts as one break; otherwise it would give an extra
    // empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = KsmDecodeTextFile(response).split(lineBreak);
    // The records are the lines after the one that holds the marker,
    // whichever line ends the file uses; a text without it lists nothing.
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size() && first < 0; ++i)
        if (lines[i].contains(QLatin1String("<START>"))) first = i + 1;
    if (first < 0) {
        list.Complete = false;
        return list;
    }
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty()) continue;
        // value() gives an empty string for a field the line lacks, and ReadInt takes that as 0.
        // So a by-year line "a.zip;Title" is a valid record with year 0 and sort key 0, while a
        // dated line without a date ends the loading.
        const QStringList f = line.split(QLatin1Char(';'));
        TKsmDownloadRecord r;
        bool ok = true;
        if (dated) {
            ok = ReadDate(f.value(0), r.Date) && ReadInt(f.value(3), r.Division) && ReadInt(f.value(5), r.Year);
            r.FileName = f.value(1);
            r.Title = f.value(2);
            r.DivisionName = f.value(4);
        } else {
            r.FileName = f.value(0);
            r.Title = f.value(1);
            ok = ReadInt(f.value(2), r.Year) && ReadInt(f.value(3), r.SortKey);
        }
        if (!ok) {
            list.Complete = false;
            break;
        }
        list.Records << r;
    }
    return list;
}

QList<TKsmDownloadRow> DownloadRows(QList<TKsmDownloadRecord> records, bool dated, const QDate& loaded) {
    // `records` is a copy, so the caller's list keeps its order. The stable sort leaves records
    // that are equal in all the keys as the list had them.
    std::stable_sort(records.begin(), records.end(), [dated](const TKsmDownloadRecord& a, const TKsmDownloadRecord& b) {
        if (dated) {
            if (a.Date != b.Date) return a.Date > b.Date;
            if (a.Division != b.Division) return a.Division < b.Division;
            if (a.Year != b.Year) return a.Year > b.Year;
            return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
        }
        if (a.Year != b.Year) return a.Year > b.Year;
        return a.SortKey > b.SortKey;
    });
    const QString dateFormat = QStringLiteral("dd.MM.yyyy");
    // Groups are formed between neighbours after the sort. Dated records sort by date before
    // division, so a division name can head several groups: divisions A and B on one date, then A
    // on an older one, give three headers.
    auto group = [dated](const TKsmDownloadRecord& r) { return dated ? r.DivisionName : QString::number(r.Year); };
    auto header = [dated](const TKsmDownloadRecord& r) {
        TKsmDownloadRow h;
        h.Header = true;
        if (dated) {
            h.Cells[1] = QStringLiteral("Match date");
            h.Cells[2] = r.DivisionName;
        } else {
            h.Cells[1] = QStringLiteral("Date");
            h.Cells[2] = QStringLiteral("Title");
            h.Cells[3] = QString::number(r.Year);
        }
        return h;
    };
    QList<TKsmDownloadRow> rows;
    const bool grouped = records.size() > 1;
    int number = 0;
    for (int i = 0; i < records.size(); ++i) {
        const TKsmDownloadRecord& r = records[i];
        // Headers take no number and carry no Record, so a row's index differs from its Number:
        // years 2023, 2023, 2022 give header, 1, 2, header, 3.
        if (grouped && (i == 0 || group(records[i - 1]) != group(r))) rows << header(r);
        TKsmDownloadRow row;
        row.Number = ++number;
        row.Cells[0] = QString::number(row.Number);
        row.Cells[1] = (dated ? r.Date : loaded).toString(dateFormat);
        row.Cells[2] = r.Title;
        row.Cells[3] = QString::number(r.Year);
        row.Cells[4] = dated ? r.DivisionName : QString::number(r.SortKey);
        row.Cells[5] = dated ? QString::number(r.Division) : QString();
        row.Record = r;
        rows << row;
    }
    return rows;
}

bool IsPlainArchiveName(const QString& name) {
    return TKsmFTP::IsPlainFileName(name) && name != QLatin1String("..");
}

std::optional<QString> DownloadPath(int category, const TKsmDownloadRecord& record, QString* error) {
    // `error` is written without a null test on both failures, so the caller must pass a valid
    // pointer.
    if (!IsPlainArchiveName(record.FileName)) {
        *error = QStringLiteral("The list names the archive \"%1\", which is not a plain file name: it is not "
                                "downloaded.")
                     .arg(record.FileName);
        return std::nullopt;
    }
    static const char* const kDivisions[] = {"PD", "D1", "D2", "D3", "D4", "SN", "SS"};
    QString folder;
    if (category == 5) {
        if (record.Division < 1 || record.Division > 7) {
            *error = QStringLiteral("The list gives division %1 for \"%2\"; only divisions 1 to 7 can be "
                                    "downloaded.")
                         .arg(record.Division)
                         .arg(record.Title);
            return std::nullopt;
        }
        // Divisions count from 1 and the table from 0: division 1 gives "/bicc/PD/" and division 3
        // gives "/bicc/D2/". The range check above keeps the index within the seven entries.
        folder = QStringLiteral("/bicc/") + QLatin1String(kDivisions[record.Division - 1]) + QLatin1Char('/');
    } else if (category == 6) {
        folder = QStringLiteral("/Youth/");
    } else {
        folder = QStringLiteral("/download/db/");
    }
    return folder + record.FileName;
}

int HttpStatusCode(const QByteArray& response) {
    if (!response.startsWith("HTTP/")) return 0;
    // "HTTP/1.1 200 OK" splits into three parts, of which the second is the code. A part that is
    // missing or no number ends as 0, as for a text that is no HTTP response.
    const QList<QByteArray> parts = response.left(response.indexOf('\n')).trimmed().split(' ');
    bool ok = false;
    const int code = parts.value(1).toInt(&ok);
    return ok ? code : 0;
}

QByteArray HttpBody(const QByteArray& response) {
    // The CR LF form is looked for first, so that a bare double line feed inside the body is not
    // taken for the end of the headers.
    qsizetype at = response.indexOf("\r\n\r\n");
    if (at >= 0) return response.mid(at + 4);
    at = response.indexOf("\n\n");
    return at >= 0 ? response.mid(at + 2) : response;
}

void RemoveDownloadLeftovers(const QString& folder) {
    ksm::removeStaleWorkFolders(folder, {QLatin1String(kDownloadWorkPrefix), QLatin1String(TKsmZip::kWorkPrefix)});
}
