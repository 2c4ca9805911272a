/*
 * Builds one-sheet workbooks through libxlsxwriter, whose functions are looked up at run time. A
 * workbook lives from Create, which opens it under a temporary name beside its final place,
 * through the cell, column and row calls, which need the sheet Create made, to Close, which writes
 * the file and moves it into place. Cell looks pass through a cache of formats that belong to the
 * open book. A workbook dropped before Close leaves no file. The free functions at the end give
 * messages, cell names and column widths.
 */
#include "data/files/KsmWorkbook.h"

#include "data/base/drtUtils_Text.h"
#include "data/objects/drtObjects_Util.h"
#include "platform/KsmCNumbers.h"
#include "platform/KsmDurable.h"
#include "platform/KsmLateLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

// The functions of libxlsxwriter the workbooks use, loaded by the first
// workbook the program writes; XLSX(f) calls one (a function missing here
// does not compile).
#define KSM_XLSX_FUNCTIONS(X)                                                                                       \
    X(workbook_new) X(workbook_add_worksheet) X(workbook_set_properties) X(workbook_add_format) X(workbook_close) \
    X(format_set_num_format) X(format_set_font_size) X(format_set_bold) X(format_set_font_color)                  \
    X(format_set_align) X(format_set_text_wrap) X(format_set_left) X(format_set_top) X(format_set_right)          \
    X(format_set_bottom)                                                                                          \
    X(worksheet_write_number) X(worksheet_write_string) X(worksheet_write_datetime) X(worksheet_write_blank)      \
    X(worksheet_set_column) X(worksheet_set_column_opt) X(worksheet_set_row) X(worksheet_merge_range) X(lxw_strerror)

// The function list is expanded twice, here into the table's members and in Xlsx() into their
// bindings, so a further library function is added to the list alone.
struct XlsxFunctions {
    KSM_XLSX_FUNCTIONS(KSM_LATE_MEMBER)
};

// The table is a local static: the first call loads the library, and the outcome, failure
// included, holds for the rest of the run. Create looks at `ok` before it makes any call through
// XLSX.
const ksm::LateTable<XlsxFunctions>& Xlsx() {
    static const auto table =
        ksm::loadLateTable<XlsxFunctions>("xlsxwriter", 4, [](ksm::LateFunctions& lib, XlsxFunctions& fn) {
#define KSM_XLSX_BIND(f) lib.bind(fn.f, #f);
            // Each listed name serves both as the member and, turned into a string, as the symbol
            // looked up in the library, so the two cannot differ.
            KSM_XLSX_FUNCTIONS(KSM_XLSX_BIND)
#undef KSM_XLSX_BIND
        });
    return table;
}

#define XLSX(f) (Xlsx().fn.f)

// libxlsxwriter writes the whole file, every number of it through the C
// library's printf, when the workbook closes: under a desktop locale whose
// decimal mark is "," it would write "30,36" and no reader opens the file.
lxw_error CloseBook(lxw_workbook* book) {
    // The scope object lives until the close has returned, so it covers all the number formatting
    // done while the file is written.
    const ksm::CNumbersScope numbers;
    return XLSX(workbook_close)(book);
}

} // namespace

// Two looks with the same key share one format, so every field of the look must take part; a new
// field left out here would give cells the look of whichever came first. A look that is only bold
// yields "|0|1|-1|0|0000|0".
QString TKsmCellLook::Key() const {
    return QStringLiteral("%1|%2|%3|%4|%5|%6%7%8%9|%10")
        .arg(NumberFormat)
        .arg(FontSize)
        .arg(Bold)
        .arg(FontColor)
        .arg(LeftAligned)
        .arg(BorderLeft)
        .arg(BorderTop)
        .arg(BorderRight)
        .arg(BorderBottom)
        .arg(Wrap);
}

TKsmWorkbook::~TKsmWorkbook() {
    if (!m_book) return;
    // Never closed: libxlsxwriter's close is the only way to free it, and
    // an unfinished export leaves nothing.
    CloseBook(m_book);
    // Closing the book has just written a file under the temporary name, so the removal must come
    // after it. The final place was not touched.
    QFile::remove(m_partName);
}

QString TKsmWorkbook::NewFileName(const QString& folder, const QString& base, const QDateTime& when) {
    QString name = SafeFileNamePart(base).trimmed().left(80);
    if (name.isEmpty()) name = QStringLiteral("Export");
    // The time is written with points because Windows allows no colon in a file name.
    const QString stem = QDir(folder).filePath(name + when.toString(QStringLiteral(" yyyy-MM-dd hh.mm.ss")));
    QString path = stem + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral(" (%1).xlsx").arg(n);
    return path;
}

bool TKsmWorkbook::Create(const QString& fileName, const QString& title, const QString& sheetName) {
    m_fileName = fileName;
    m_error.clear();
    if (!Xlsx().ok) {
        m_error = QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, Xlsx().why);
        return false;
    }
    // The workbook is written under a name of its own beside its place and
    // takes the place only once written whole (Close); a file kept elsewhere
    // through a link is replaced where it lies.
    const QFileInfo named(fileName);
    // canonicalFilePath follows links but is empty for a file that does not exist, so a new file
    // takes its absolute path instead.
    const QFileInfo target(named.exists() ? named.canonicalFilePath() : named.absoluteFilePath());
    m_placeName = target.absoluteFilePath();
    // The temporary file lies in the target's own folder because a rename cannot move a file from
    // one file system to another.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() +
                        QStringLiteral("-XXXXXX.xlsx"));
    // The QTemporaryFile object ends with this function while the library needs the file until
    // Close, so its automatic removal is turned off. From here on the failure paths, Close and the
    // destructor remove it.
    part.setAutoRemove(false);
    if (!part.open()) {
        m_error = QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, ksm::FileErrorText(part));
        return false;
    }
    // The name is taken after open(), which replaces the X's of the template. The file is then
    // closed again, having served to reserve a unique name.
    m_partName = part.fileName();
    part.close();
    m_book = XLSX(workbook_new)(QFile::encodeName(m_partName).constData());
    if (!m_book) {
        QFile::remove(m_partName);
        m_error = QStringLiteral("Cannot create file \"%1\"").arg(fileName);
        return false;
    }
    const QByteArray sheet = sheetName.toUtf8();
    m_sheet = XLSX(workbook_add_worksheet)(m_book, sheetName.isEmpty() ? nullptr : sheet.constData());
    if (!title.isEmpty()) {
        QByteArray titleText = title.toUtf8();  // copied by libxlsxwriter
        lxw_doc_properties props = {};
        props.title = titleText.data();
        XLSX(workbook_set_properties)(m_book, &props);
    }
    return true;
}

// Answers null for the default look, which the library takes as no format. The formats are owned
// by the book and freed with it, so a pointer from here is not to be used after Close.
lxw_format* TKsmWorkbook::Format(const TKsmCellLook& look) {
    const QString key = look.Key();
    if (key == TKsmCellLook().Key()) return nullptr;
    auto it = m_formats.find(key);
    if (it != m_formats.end()) return it->second;
    lxw_format* f = XLSX(workbook_add_format)(m_book);
    if (!look.NumberFormat.isEmpty()) XLSX(format_set_num_format)(f, look.NumberFormat.toUtf8().constData());
    if (look.FontSize > 0) XLSX(format_set_font_size)(f, look.FontSize);
    if (look.Bold) XLSX(format_set_bold)(f);
    if (look.FontColor >= 0) XLSX(format_set_font_color)(f, lxw_color_t(look.FontColor));
    if (look.LeftAligned) XLSX(format_set_align)(f, LXW_ALIGN_LEFT);
    if (look.Wrap) XLSX(format_set_text_wrap)(f);
    if (look.BorderLeft) XLSX(format_set_left)(f, LXW_BORDER_THIN);
    if (look.BorderTop) XLSX(format_set_top)(f, LXW_BORDER_THIN);
    if (look.BorderRight) XLSX(format_set_right)(f, LXW_BORDER_THIN);
    if (look.BorderBottom) XLSX(format_set_bottom)(f, LXW_BORDER_THIN);
    m_formats[key] = f;
    return f;
}

bool TKsmWorkbook::WriteNumber(int row, int column, double value, const TKsmCellLook& look) {
    return XLSX(worksheet_write_number)(m_sheet, lxw_row_t(row), lxw_col_t(column), value, Format(look)) == LXW_NO_ERROR;
}

// Works out the height from the number of lines and the font: three lines at 22 points take 22 *
// 15 / 11 = 30 points each, 90 in all. A row is only ever raised here, so a row already at 120
// keeps that height, and among several texts in a row the tallest decides. A text without a line
// break leaves both look and row alone.
TKsmCellLook TKsmWorkbook::TextLook(int row, const QString& text, const TKsmCellLook& look) {
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    if (lines < 2) return look;
    TKsmCellLook wrapped = look;
    wrapped.Wrap = true;
    // A line of the sheet's default font (11 points) takes 15 points.
    const double line = (look.FontSize > 0 ? look.FontSize : 11) * 15 / 11;
    const double needed = double(lines) * line;
    const auto it = m_rowHeights.find(row);
    if (row >= 0 && (it == m_rowHeights.end() ? needed > 15 : needed > it->second)) SetRowHeight(row, needed);
    return wrapped;
}

bool TKsmWorkbook::WriteText(int row, int column, const QString& text, const TKsmCellLook& look) {
    const QByteArray utf8 = text.toUtf8();
    return XLSX(worksheet_write_string)(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                        Format(TextLook(row, text, look))) == LXW_NO_ERROR;
}

bool TKsmWorkbook::MergeText(int row, int firstColumn, int lastColumn, const QString& text, const TKsmCellLook& look) {
    // The library refuses to merge a single cell, so a range of one column is written as a plain
    // text.
    if (lastColumn <= firstColumn) return WriteText(row, firstColumn, text, look);
    const QByteArray utf8 = text.toUtf8();
    return XLSX(worksheet_merge_range)(m_sheet, lxw_row_t(row), lxw_col_t(firstColumn), lxw_row_t(row),
                                       lxw_col_t(lastColumn), utf8.constData(),
                                       Format(TextLook(row, text, look))) == LXW_NO_ERROR;
}

// A spreadsheet stores a date as a serial number; the look's NumberFormat is what makes the cell
// show as a date.
bool TKsmWorkbook::WriteDate(int row, int column, const QDate& date, const TKsmCellLook& look) {
    lxw_datetime dt = {date.year(), date.month(), date.day(), 0, 0, 0};
    return XLSX(worksheet_write_datetime)(m_sheet, lxw_row_t(row), lxw_col_t(column), &dt, Format(look)) == LXW_NO_ERROR;
}

bool TKsmWorkbook::WriteDateTime(int row, int column, const QDateTime& when, const TKsmCellLook& look) {
    const QDate d = when.date();
    const QTime t = when.time();
    lxw_datetime dt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
    return XLSX(worksheet_write_datetime)(m_sheet, lxw_row_t(row), lxw_col_t(column), &dt, Format(look)) == LXW_NO_ERROR;
}

bool TKsmWorkbook::WriteBlank(int row, int column, const TKsmCellLook& look) {
    return XLSX(worksheet_write_blank)(m_sheet, lxw_row_t(row), lxw_col_t(column), Format(look)) == LXW_NO_ERROR;
}

void TKsmWorkbook::SetColumnWidth(int column, double width) {
    if (width <= 0) {
        // Here the stored width is 0 as well, unlike HideColumn, which keeps the default width
        // behind the hidden flag.
        lxw_row_col_options hidden = {};
        hidden.hidden = 1;
        XLSX(worksheet_set_column_opt)(m_sheet, lxw_col_t(column), lxw_col_t(column), 0, nullptr, &hidden);
    } else {
        XLSX(worksheet_set_column)(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
}

void TKsmWorkbook::HideColumn(int column) {
    lxw_row_col_options hidden = {};
    hidden.hidden = 1;
    XLSX(worksheet_set_column_opt)(m_sheet, lxw_col_t(column), lxw_col_t(column), LXW_DEF_COL_WIDTH, nullptr, &hidden);
}

// The height is remembered as well as set, because TextLook compares against it. A direct call may
// also lower a row; a later text of several lines raises it again if it needs more.
void TKsmWorkbook::SetRowHeight(int row, double height) {
    m_rowHeights[row] = height;
    XLSX(worksheet_set_row)(m_sheet, lxw_row_t(row), height, nullptr);
}

bool TKsmWorkbook::Close() {
    // Without an open book, after a failed Create or an earlier Close, nothing is done and Error()
    // keeps its text.
    if (!m_book) return false;
    const lxw_error result = CloseBook(m_book);
    // The library frees the book even when the close fails, so the pointers and cached formats are
    // dropped before the result is looked at. The destructor then finds no book and does not close
    // it twice.
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    QString why;
    if (result != LXW_NO_ERROR) {
        // A full disk reads "Zip generic error ZIP_ERRNO" in the library's
        // words: the cut file itself says what the disk refused.
        why = ksm::WhyFileTakesNoMore(m_partName);
        if (why.isEmpty()) why = QString::fromUtf8(XLSX(lxw_strerror)(result));
    } else if (!ksm::SyncToDisk(m_partName)) {
        why = ksm::WhyFileTakesNoMore(m_partName);
        if (why.isEmpty()) why = QStringLiteral("the disk did not take it whole");
    } else {
        const QFileInfo target(m_placeName);
        // A temporary file is made readable by its owner alone, so it is given the rights of the
        // file it replaces, or common ones for a new file. This comes before the rename, so the
        // finished file appears with its rights already set.
        QFile::setPermissions(m_partName, target.exists() ? target.permissions()
                                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                                QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
        // std::rename is used because QFile::rename does not overwrite an existing file.
        if (std::rename(QFile::encodeName(m_partName).constData(), QFile::encodeName(m_placeName).constData()) == 0) {
            // Syncing the folder is meant to make the new name last too. Its result is not used,
            // as the workbook is already in place.
            ksm::SyncToDisk(target.absolutePath());
            return true;
        }
        why = ksm::WriteErrorText(errno);
    }
    // Reached by every failure above: the library's close, the sync or the rename.
    QFile::remove(m_partName);
    m_error = QStringLiteral("Cannot write file \"%1\": %2").arg(m_fileName, why);
    return false;
}

QString WorkbookNotOpenedText(const QString& fileName) {
    return QStringLiteral("No program opened the workbook. It was written to:\r\n%1")
        .arg(QDir::toNativeSeparators(fileName));
}

bool OpenWrittenWorkbook(const QString& fileName) { return TKsmUtil::ShellOpen(fileName, 0); }

QString ExportFolderFailedText(const QString& folder) {
    return QStringLiteral("Cannot create the export folder \"%1\".").arg(QDir::toNativeSeparators(folder));
}

// The letters have no zero digit, so 1 is taken off before each division. 28 gives 27 % 26 = 1,
// "B", then 27 / 26 = 1, "A", hence "AB"; 703 gives "AAA". A number below 1 gives an empty string.
QString ExcelColumnLetters(int n) {
    if (n < 1) return {};
    QString letters;
    while (n > 0) {
        const int r = (n - 1) % 26;
        letters.prepend(QChar(u'A' + r));
        n = (n - 1) / 26;
    }
    return letters;
}

// Both counts are moved from 0 to 1: column 27, row 4 is "AB5".
QString ExcelCellName(int column, int row) { return ExcelColumnLetters(column + 1) + QString::number(row + 1); }

double FittedColumnWidth(int characters, double pointSize, bool bold) {
    // The default font's digit is the unit of a column width; a larger or
    // bolder font takes proportionally more, and one unit stays as margin.
    const double scale = pointSize / 11.0 * (bold ? 1.1 : 1.0);
    // Rounded up so that the text is not cut: 12 bold characters at 11 points make 13.2, then 14,
    // and 15 with the margin. An empty column still gets 1, which SetColumnWidth does not take as
    // hidden.
    return std::ceil(characters * scale) + 1;
}
