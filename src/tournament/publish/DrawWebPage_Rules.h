#pragma once
// The knock-out draw as a self-refreshing web page for onlookers: the
// table laid out round by round (names and results in a pair of columns,
// each match between the two that feed it), the page around it and the
// proposed file name. No widgets and no files: the tournament window saves
// and uploads the text.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class TDrawSheetModel;

// What the page shows of a draw sheet.
struct TDrawWebMatch {
    QString Player1, Player2;
    int Legs1 = 0, Legs2 = 0;
};
struct TDrawWebDraw {
    int Places = 8;            // 8 .. 2048
    int Groups = 0;            // 0 or 1: no groups
    QStringList RoundCaptions; // first round first, the final last
    std::vector<TDrawWebMatch> Matches;  // box order, Places - 1 of them
    QString Title, Description;
};
TDrawWebDraw DrawWebDrawOf(const TDrawSheetModel& sheet);

// One cell of the table. Its text is plain (never markup): one entry per
// line; BoldLine is the line shown in bold (a group caption), or -1.
struct TDrawWebCell {
    QStringList Lines;
    int BoldLine = -1;
    bool Caption = false;  // a round, "Res" or group caption
    bool Centred = false;
    bool Empty() const { return Lines.isEmpty(); }
    QString Text() const { return Lines.join(QStringLiteral("\r\n")); }
};

class TDrawWebTable {
public:
    TDrawWebTable(int cols, int rows) : m_cols(cols), m_rows(rows), m_cells(size_t(cols) * size_t(rows)) {}
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    TDrawWebCell& Cell(int col, int row) { return m_cells[size_t(row) * size_t(m_cols) + size_t(col)]; }
    const TDrawWebCell& Cell(int col, int row) const {
        return m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
    }
    int Width() const { return (m_cols / 2) * 222; }
    static int ColWidth(int col, int cols) { return (col % 2 == 0 && col != cols - 1) ? 200 : 22; }

private:
    int m_cols, m_rows;
    std::vector<TDrawWebCell> m_cells;
};

// 2R + 1 columns and N rows for N places; noGroups leaves out the group
// captions.
TDrawWebTable DrawWebTable(const TDrawWebDraw& draw, bool noGroups);

struct TDrawWebColors {
    QColor Background = Qt::white;
    QColor ResultBack = Qt::white, ResultFont = Qt::black;
    QColor PlayerBack = Qt::white, PlayerFont = Qt::black;
};
struct TDrawWebOptions {
    TDrawWebColors Colors;
    int RefreshSeconds = 60;  // 0: the page does not reload itself
    QString Charset = QStringLiteral("charset=iso-8859-1");
    bool NoGroups = false;
    QDateTime Updated;
};

// The whole page, plain ASCII with CR LF line ends.
QString DrawWebPageHtml(const TDrawWebDraw& draw, const TDrawWebOptions& options);

// Plain text for HTML: markup characters as entities, anything outside ASCII
// as a numeric reference, control characters dropped.
QString DrawWebEscape(const QString& text);

// The save dialog's proposal from the sheet's title: "Open & Cup 2009/10"
// gives "Open_Cup2009-10.html"; "draw.html" when nothing is left.
QString DrawWebPageFileName(const QString& title);
