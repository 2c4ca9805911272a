#pragma once
// One match box of a knock-out draw sheet as plain data: the two sides with
// their entry ids and legs, the format, board and time, the colours, and the
// decisions of a press and of a mouse move. The sheet lays the boxes out in
// sheet coordinates and a painter draws them; a box is never a widget, so a
// draw of 2048 places stays light and reports read boxes without a window.

#include "tournament/ByeEntry.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>

class TDrawLabel;

// Which part of a box a change touched (the painter repaints only that).
enum TDrawLabelPart { dlWhole, dlScore1, dlScore2 };

using TClickPlayerEvent = std::function<void(TDrawLabel& sender, int iPlayer)>;
using TClickResultEvent = std::function<void(TDrawLabel& sender, int iResult, int iPlayer)>;
using TDrawLabelEvent = std::function<void(TDrawLabel& sender)>;

// What a mouse move over a box shows.
struct TDrawLabelHint {
    QString Hint;
    bool HandCursor = false;
};

class TDrawLabel {
public:
    static constexpr int BoardColumnRight = 25;  // the board column spans x 0 .. 25

    TDrawLabel() = default;
    TDrawLabel(const TDrawLabel&) = delete;
    TDrawLabel& operator=(const TDrawLabel&) = delete;

    // ---- geometry in sheet coordinates (set by the sheet) --------------------
    int Left = 0, Top = 0;
    int Width = 160, Height = 36;
    QRect Rect() const { return {Left, Top, Width, Height}; }
    QString Name;

    // ---- published state ------------------------------------------------------
    int Index = 0;  // match index
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);
    QString Player1() const { return m_player1; }
    void SetPlayer1(const QString& s);
    QString Player2() const { return m_player2; }
    void SetPlayer2(const QString& s);
    int PlayerId1 = 0, PlayerId2 = 0;  // 0 empty, kByeId a bye
    // Either side holds the bye: the box is never played, nor takes a result or a board.
    bool HasBye() const { return IsBye(PlayerId1) || IsBye(PlayerId2); }
    int Legs1() const { return m_legs1; }
    void SetLegs1(int v);
    int Legs2() const { return m_legs2; }
    void SetLegs2(int v);
    int BestOfLegs = 0, BestOfSets = 0;
    int MatchId = 0;
    QString Board() const { return m_board; }
    void SetBoard(const QString& s);
    QString Time() const { return m_time; }
    void SetTime(const QString& s);
    QColor MatchDone() const { return m_matchDone; }
    void SetMatchDone(const QColor& c);
    QColor SearchColor() const { return m_searchColor; }
    void SetSearchColor(const QColor& c);
    // Width of a score cell; set by the painter when it paints a score cell,
    // 0 before the first paint.
    int Scorewidth() const { return m_scorewidth; }
    void SetScorewidthFromPaint(int w) { m_scorewidth = w; }
    QString Hint = QStringLiteral("Click for menu...");
    bool ShowHint = false;

    // ---- public members ---------------------------------------------------------
    QColor Color() const { return m_color; }  // background of a box not yet started
    void SetColor(const QColor& c);
    QColor BoxColor() const { return m_boxColor; }  // the two score cells
    void SetBoxColor(const QColor& c);
    int Group = 0;  // group number, 0 = none
    bool SearchHit() const { return m_searchHit; }
    void SetSearchHit(bool on);

    // Side values by side (0 upper, 1 lower).
    int PlayerId(int side) const { return side == 0 ? PlayerId1 : PlayerId2; }
    int Legs(int side) const { return side == 0 ? m_legs1 : m_legs2; }
    QString Player(int side) const { return side == 0 ? m_player1 : m_player2; }
    // The side that has won the box by the draw's winner rule (BoxWinner):
    // 0 upper, 1 lower, -1 while the match is undecided.
    int WinnerSide() const;

    // Legs of one side without the legs-changed notification (no winner check).
    void SetLegsQuietly(int side, int legs);

    // Empties the box: no entries, legs 0 (through their writers), no match,
    // no format, no group, board "0", time "00:00", no search mark.
    void ClearMatch();

    // The background the painter uses: the search colour while marked, else
    // MatchDone once the match was started, else the box's own colour.
    QColor Background() const;
    // True when the board column is filled black (time or board above "-").
    bool BoardColumnDark() const;

    // A left press at (x, y) in box coordinates: a name area reports the
    // entry, the board column the board, a score cell the result; empty
    // sides and x < 0 do nothing. It raises no click of its own.
    void LeftPress(int x, int y);
    // Hint and cursor at x; `wWidth` is the text width of "W" in the box font.
    TDrawLabelHint HintAt(int x, int wWidth) const;
    // The click notification (the sheet passes it on as its OnClick).
    void Click();

    // ---- events -----------------------------------------------------------------
    TClickPlayerEvent OnClickPlayer;
    TClickResultEvent OnClickResult;
    TDrawLabelEvent OnClickBoard;
    TDrawLabelEvent OnLegsChanged;
    TDrawLabelEvent OnClick;
    // Repaint request of a writer (the sheet forwards it to its painter).
    std::function<void(TDrawLabel& sender, TDrawLabelPart part)> OnRepaint;

private:
    void Repaint(TDrawLabelPart part = dlWhole);

    Qt::Alignment m_alignment = Qt::AlignLeft;
    QString m_player1, m_player2;
    int m_legs1 = 0, m_legs2 = 0;
    QString m_board = QStringLiteral("0");
    QString m_time = QStringLiteral("00:00");
    QColor m_matchDone = QColor(255, 240, 189);
    QColor m_searchColor = QColor(102, 255, 0);
    QColor m_color = QColor(Qt::white);
    QColor m_boxColor = QColor(Qt::yellow);
    int m_scorewidth = 0;
    bool m_searchHit = false;
};
