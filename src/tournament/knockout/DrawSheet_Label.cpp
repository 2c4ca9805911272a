/*
 * Keeps the state of one match box and turns presses into callbacks, without touching a window. A
 * writer stores its value before it asks for a repaint through OnRepaint, and the legs writers
 * then raise OnLegsChanged, so both handlers read the new state. Apart from the search colour, a
 * writer given the value it already holds returns early and tells nobody. Plain fields such as
 * MatchId change without a repaint, so code that writes them must see to one where the look
 * depends on them.
 */
#include "tournament/knockout/DrawSheet_Label.h"

#include "tournament/knockout/DrawSheet_Rules.h"

namespace {
const QString kDash = QStringLiteral("-");
}

void TDrawLabel::Repaint(TDrawLabelPart part) {
    if (OnRepaint) OnRepaint(*this, part);
}

void TDrawLabel::SetAlignment(Qt::Alignment a) {
    if (a == m_alignment) return;
    m_alignment = a;
    Repaint();
}

void TDrawLabel::SetPlayer1(const QString& s) {
    if (s == m_player1) return;
    m_player1 = s;
    Repaint();
}

void TDrawLabel::SetPlayer2(const QString& s) {
    if (s == m_player2) return;
    m_player2 = s;
    Repaint();
}

void TDrawLabel::SetLegs1(int v) {
    if (v == m_legs1) return;
    m_legs1 = v;
    Repaint(dlScore1);
    if (OnLegsChanged) OnLegsChanged(*this);
}

void TDrawLabel::SetLegs2(int v) {
    if (v == m_legs2) return;
    m_legs2 = v;
    Repaint(dlScore2);
    if (OnLegsChanged) OnLegsChanged(*this);
}

int TDrawLabel::WinnerSide() const { return BoxWinnerSide(BestOfLegs, BestOfSets, m_legs1, m_legs2); }

void TDrawLabel::SetLegsQuietly(int side, int legs) {
    // The handler is taken out while the writer runs: the score cell is still repainted, but the
    // notification finds nothing to call.
    TDrawLabelEvent handler = std::move(OnLegsChanged);
    OnLegsChanged = nullptr;
    if (side == 0) SetLegs1(legs);
    else SetLegs2(legs);
    OnLegsChanged = std::move(handler);
}

void TDrawLabel::SetBoard(const QString& s) {
    if (s == m_board) return;
    m_board = s;
    Repaint();
}

void TDrawLabel::SetTime(const QString& s) {
    if (s == m_time) return;
    m_time = s;
    Repaint();
}

void TDrawLabel::SetMatchDone(const QColor& c) {
    if (c == m_matchDone) return;
    m_matchDone = c;
    Repaint();
}

void TDrawLabel::SetSearchColor(const QColor& c) {
    m_searchColor = c;
    if (m_searchHit) Repaint();
}

void TDrawLabel::SetColor(const QColor& c) {
    if (c == m_color) return;
    m_color = c;
    Repaint();
}

void TDrawLabel::SetBoxColor(const QColor& c) {
    if (c == m_boxColor) return;
    m_boxColor = c;
    Repaint();
}

void TDrawLabel::SetSearchHit(bool on) {
    if (on == m_searchHit) return;
    m_searchHit = on;
    Repaint();
}

void TDrawLabel::ClearMatch() {
    SetPlayer1(QString());
    SetPlayer2(QString());
    // The ids go to 0 before the legs, because a legs write that changes a value raises
    // OnLegsChanged and the handler should meet a box without entries. From 3-1 it is called
    // twice, at 0-1 and at 0-0, with MatchId and the format still set.
    PlayerId1 = 0;
    PlayerId2 = 0;
    SetLegs1(0);
    SetLegs2(0);
    MatchId = 0;
    BestOfLegs = 0;
    BestOfSets = 0;
    Group = 0;
    SetBoard(QStringLiteral("0"));
    SetTime(QStringLiteral("00:00"));
    SetSearchHit(false);
    Repaint();  // MatchId may have changed the background
}

QColor TDrawLabel::Background() const {
    if (m_searchHit) return m_searchColor;
    return MatchId > 0 ? m_matchDone : m_color;
}

bool TDrawLabel::BoardColumnDark() const {
    // Ordinal text comparison: "0" and every digit or letter sort above "-".
    return QString::compare(m_time, kDash, Qt::CaseSensitive) > 0
        || QString::compare(m_board, kDash, Qt::CaseSensitive) > 0;
}

void TDrawLabel::LeftPress(int x, int y) {
    if (x < 0) return;
    // With Width 160, Height 36 and a score width of 20, x 0 to 25 is the board, 26 to 138 the
    // names and 139 onwards the scores; y 18 still counts as the upper side, 19 as the lower.
    const int side = y > Height / 2 ? 1 : 0;
    const int scoreLeft = Width - m_scorewidth - 1;
    if (x <= BoardColumnRight) {
        if (OnClickBoard) OnClickBoard(*this);
    } else if (x < scoreLeft) {
        if (PlayerId(side) != 0 && OnClickPlayer) OnClickPlayer(*this, PlayerId(side));
    } else {
        if (PlayerId(side) != 0 && OnClickResult) OnClickResult(*this, Legs(side), PlayerId(side));
    }
}

TDrawLabelHint TDrawLabel::HintAt(int x, int wWidth) const {
    if (x >= Width - wWidth - 4) return {QStringLiteral("Click to edit result..."), true};
    if (x > 0 && x <= BoardColumnRight) return {QStringLiteral("Click to edit board or time..."), true};
    return {QStringLiteral("Click for menu..."), false};
}

void TDrawLabel::Click() {
    if (OnClick) OnClick(*this);
}
