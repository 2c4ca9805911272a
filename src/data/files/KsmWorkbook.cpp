#include "data/files/KsmWorkbook.h"

#include "data/base/drtUtils_Text.h"
#include "data/objects/drtObjects_Util.h"
#include "platform/KsmLateLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

// libxlsxwriter is loaded by the first workbook the program writes.
#define XLSX(f) KSM_LATE_FUNCTION("xlsxwriter", 4, f)

#include <cmath>

QString TKsmCellLook::Key() const {
    return QStringLiteral("%1|%2|%3|%4|%5|%6%7%8%9")
        .arg(NumberFormat)
        .arg(FontSize)
        .arg(Bold)
        .arg(FontColor)
        .arg(LeftAligned)
        .arg(BorderLeft)
        .arg(BorderTop)
        .arg(BorderRight)
        .arg(BorderBottom);
}

TKsmWorkbook::~TKsmWorkbook() {
    if (!m_book) return;
    // Never closed: the file is written anyway by libxlsxwriter's close,
    // which is the only way to free it; an unfinished export leaves nothing.
    XLSX(workbook_close)(m_book);
    QFile::remove(m_fileName);
}

QString TKsmWorkbook::NewFileName(const QString& folder, const QString& base, const QDateTime& when) {
    QString name = SafeFileNamePart(base).trimmed().left(80);
    if (name.isEmpty()) name = QStringLiteral("Export");
    const QString stem = QDir(folder).filePath(name + when.toString(QStringLiteral(" yyyy-MM-dd hh.mm.ss")));
    QString path = stem + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral(" (%1).xlsx").arg(n);
    return path;
}

bool TKsmWorkbook::Create(const QString& fileName, const QString& title) {
    m_fileName = fileName;
    QString why;
    if (!ksm::lateLibrary("xlsxwriter", 4, &why)) {
        m_error = QStringLiteral("Cannot create file \"%1\": %2").arg(fileName, why);
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    m_book = XLSX(workbook_new)(path.constData());
    if (!m_book) {
        m_error = QStringLiteral("Cannot create file \"%1\"").arg(fileName);
        return false;
    }
    m_sheet = XLSX(workbook_add_worksheet)(m_book, nullptr);
    QByteArray titleText = title.toUtf8();  // copied by libxlsxwriter
    lxw_doc_properties props = {};
    props.title = titleText.data();
    XLSX(workbook_set_properties)(m_book, &props);
    return true;
}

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

bool TKsmWorkbook::WriteText(int row, int column, const QString& text, const TKsmCellLook& look) {
    const QByteArray utf8 = text.toUtf8();
    return XLSX(worksheet_write_string)(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), Format(look)) ==
           LXW_NO_ERROR;
}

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
        lxw_row_col_options hidden = {};
        hidden.hidden = 1;
        XLSX(worksheet_set_column_opt)(m_sheet, lxw_col_t(column), lxw_col_t(column), 0, nullptr, &hidden);
    } else {
        XLSX(worksheet_set_column)(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
}

void TKsmWorkbook::SetRowHeight(int row, double height) { XLSX(worksheet_set_row)(m_sheet, lxw_row_t(row), height, nullptr); }

bool TKsmWorkbook::Close() {
    if (!m_book) return false;
    const lxw_error result = XLSX(workbook_close)(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    if (result == LXW_NO_ERROR) return true;
    m_error = QStringLiteral("Cannot write file \"%1\": %2").arg(m_fileName, QString::fromUtf8(XLSX(lxw_strerror)(result)));
    QFile::remove(m_fileName);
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

QString ExcelCellName(int column, int row) { return ExcelColumnLetters(column + 1) + QString::number(row + 1); }

double FittedColumnWidth(int characters, double pointSize, bool bold) {
    // The default font's digit is the unit of a column width; a larger or
    // bolder font takes proportionally more, and one unit stays as margin.
    const double scale = pointSize / 11.0 * (bold ? 1.1 : 1.0);
    return std::ceil(characters * scale) + 1;
}
