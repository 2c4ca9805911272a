/*
 * Lays out a knock-out bracket in sheet coordinates and answers where boxes, lines and captions
 * stand. The bracket object owns the boxes; when it has made new ones it calls BoxesRecreated,
 * which wires their events, walks them into place and then rebuilds the captions, since these take
 * their positions from the boxes. Setters either lay out the existing boxes again through
 * LayoutBracket or have the bracket make new ones through RecreateAll. Changes reach the window
 * only through the Sheet... calls, and the geometry queries rely on the tops rising within a
 * round.
 */
#include "tournament/knockout/DrawSheet_Model.h"

#include "platform/KsmMessages.h"
#include "platform/KsmRound.h"
#include "tournament/knockout/DrawSheet_Layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFactorRounds = 10;  // rounds 2 .. 11

int RoundF(float v) { return static_cast<int>(ksm::RoundHalfEven(v)); }

// Odd sizes go up to the next even number, 35 to 36. WalkBoxes multiplies height and spacing by
// factors that end in .5, and only an even size gives whole pixels there.
int Even(int v) { return v % 2 != 0 ? v + 1 : v; }

QFont CaptionFont() {
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    return f;
}

[[noreturn]] void ThrowIndex(const char* what, int index, int high) {
    throw TDrawSheetIndexError(QStringLiteral("%1 %2 is not on the draw sheet (0 to %3)")
                                   .arg(QLatin1String(what)).arg(index).arg(high).toStdString());
}

} // namespace

TDrawSheetModel::TDrawSheetModel()
    : m_font(QStringLiteral("Arial"), 8), m_color(240, 240, 240) {
    // The view is set first so that the bracket can report to this sheet. The order below matters:
    // the description stands under the title, and the round and group captions read the tops of
    // boxes that must be laid out by then.
    m_bracket.SetView(this);
    LayOutNewBoxes();
    CreateTitleLabel();
    m_bracket.RoundFormats.Clear();
    CreateDescriptionLabel();
    CreateRoundCaptions();
    CreateGroupCaptions();
}

TDrawSheetModel::~TDrawSheetModel() {
    // Set before the bracket is detached, so that a callback arriving during the teardown returns
    // at once and builds no boxes or captions.
    m_destroying = true;
    m_bracket.SetView(nullptr);
}

// ---- captions -----------------------------------------------------------------

void TDrawSheetModel::CreateTitleLabel() {
    m_title = TDrawCaption();
    m_title.Name = QStringLiteral("labTitle");
    m_title.Font = CaptionFont();
    m_title.Left = 5;
    m_title.Top = 0;
    m_title.Width = 100;
    m_title.Height = CaptionLineHeight(m_title.Font);
    m_title.Transparent = false;  // the sheet's colour
    m_title.Hint = QStringLiteral("Click to edit...");
    m_title.ShowHint = true;
    m_title.Text = QStringLiteral("Tournament title");
}

void TDrawSheetModel::CreateDescriptionLabel() {
    // Taken out before the caption is reset below, because that assignment would lose a font set
    // earlier.
    QFont font = m_description.Font.family().isEmpty() ? CaptionFont() : m_description.Font;
    m_description = TDrawCaption();
    m_description.Name = QStringLiteral("labDescription");
    m_description.Font = font;
    m_description.Top = m_title.Top + m_title.Height + 2;
    m_description.Left = 5;
    m_description.Width = 100;
    m_description.Height = CaptionLineHeight(font);
    m_description.Hint = QStringLiteral("Click to edit...");
    m_description.ShowHint = true;
    m_description.Text = QStringLiteral("Tournament description");
}

int TDrawSheetModel::RoundCaptionHeight() const { return CaptionLineHeight(m_font); }

// Gives the top for the first round's caption: `top` itself, or a higher place when group captions
// need the line above box 0. With box 0 at 100 and lines of 13 pixels the group caption stands at
// 86, so the round caption may start no lower than 72.
int TDrawSheetModel::FirstRoundCaptionTop(int top) const {
    if (Groups() <= 1 || BoxCount() == 0) return top;
    QFont bold = m_font;
    bold.setBold(true);
    // A group caption stands right above the first box of its group (box 0
    // for the first group): the round's caption one line above it.
    const int groupTop = GetMatchLabel(0).Top - CaptionLineHeight(bold) - 1;
    return std::min(top, groupTop - RoundCaptionHeight() - 1);
}

void TDrawSheetModel::CreateRoundCaptions() {
    if (m_destroying) return;
    m_roundCaptions.clear();
    const int places = Places();
    const int rounds = DrawRounds(DrawType());
    const int ch = RoundCaptionHeight();
    for (int k = 0; k < rounds; ++k) {
        // k counts back from the final, and places - (2 << k) is the first box of that round. In a
        // draw of 32, k = 0 gives box 30, the final, k = 1 gives box 28 and k = 4 gives box 0, so
        // the last caption in the list is the first round's.
        const TDrawLabel& box = GetMatchLabel(places - (2 << k));
        TDrawCaption c;
        c.Name = QStringLiteral("drRound%1").arg(k);
        c.Font = m_font;
        c.Width = m_labelWidth;
        c.Height = ch;
        c.Left = box.Left + 2;
        c.Top = k == rounds - 1 ? FirstRoundCaptionTop(m_topstart - 2 * ch + 1) : box.Top - ch - 1;
        c.Text = RoundCaptionText(k, m_bracket.RoundFormats);
        m_roundCaptions.push_back(c);
    }
    SheetRepaint(QRect());
}

// Moves the captions that exist instead of making new ones, so their fonts and heights stay. It
// needs one caption per round in the list, in the order CreateRoundCaptions made them.
void TDrawSheetModel::PlaceRoundCaptions() {
    const int places = Places();
    const int rounds = RoundCount();
    for (int k = 0; k < rounds; ++k) {
        const TDrawLabel& box = GetMatchLabel(places - (2 << k));
        TDrawCaption& c = m_roundCaptions[k];
        c.Width = m_labelWidth;
        c.Left = box.Left + 2;
        c.Top = box.Top - (c.Height + 1);
        // The first round's caption goes one more line up, which leaves the line right above box 0
        // for a group caption.
        if (k == rounds - 1) c.Top = FirstRoundCaptionTop(c.Top - (c.Height + 1));
        c.Text = RoundCaptionText(k, m_bracket.RoundFormats);
    }
    SheetRepaint(QRect());
}

void TDrawSheetModel::CreateGroupCaptions() {
    if (m_destroying) return;
    m_groupCaptions.clear();
    const int groups = Groups();
    if (groups > 1) {
        QFont bold = m_font;
        bold.setBold(true);
        const int m = GroupMatchesPerGroup(Places(), groups);
        for (int g = 0; g < groups; ++g) {
            // Groups take equal runs of first-round boxes: with m = 4 they begin at boxes 0, 4, 8
            // and so on.
            const TDrawLabel& box = GetMatchLabel(g * m);
            TDrawCaption c;
            c.Name = QStringLiteral("drGr%1").arg(g);
            c.Font = bold;
            c.Width = m_labelWidth;
            c.Height = CaptionLineHeight(bold);
            c.Left = box.Left + 2;
            c.Top = box.Top - c.Height - 1;
            c.Text = QStringLiteral("GROUP %1").arg(g + 1);
            m_groupCaptions.push_back(c);
        }
    }
    SheetRepaint(QRect());
}

void TDrawSheetModel::UpdateRoundCaptions() { CreateRoundCaptions(); }

void TDrawSheetModel::SetCaptionText(TDrawCaption& c, const QString& text) {
    if (c.Text == text) return;
    c.Text = text;
    // The strip runs far past the caption's Width, because a text may be longer than that and the
    // old one has to be wiped as well.
    SheetRepaint(QRect(0, c.Top, std::max(m_width, c.Left + 4096), c.Height));
}

// ---- boxes --------------------------------------------------------------------

void TDrawSheetModel::WireBox(TDrawLabel& box) {
    // These handlers look up the sheet's own events at the moment of the click, so an owner may
    // set or replace them after the boxes are wired.
    box.OnClick = [this](TDrawLabel& b) {
        if (!OnClick) return;
        // Stored before the call, so the handler can already read it; without a handler it keeps
        // its old value.
        LastClicked = b.Index;
        OnClick(b, b.Index);
    };
    box.OnClickPlayer = [this](TDrawLabel& b, int id) {
        if (OnClickedPlayer) OnClickedPlayer(b, id);
    };
    // The owner that takes a score-cell click stores what it decides, in its
    // own unit of work: the sheet writes nothing after it.
    box.OnClickResult = [this](TDrawLabel& b, int legs, int id) {
        if (OnClickedResult) OnClickedResult(b, legs, id);
    };
    box.OnClickBoard = [this](TDrawLabel& b) {
        if (OnClickBoard) OnClickBoard(b);
    };
}

void TDrawSheetModel::BoxRepaint(TDrawLabel& box, TDrawLabelPart part) {
    (void)part;
    SheetRepaint(box.Rect());
}

void TDrawSheetModel::TextsWantWidth(bool pairsText) {
    // Pairs' names need the wider box; a singles draw goes back to the narrow one.
    constexpr int kPairsLabelWidth = 230;
    constexpr int kSinglesLabelWidth = 190;
    if (!FitsBoxWidths) return;
    if (pairsText) {
        // A width already above 190 is left alone for pairs, so 210 stays 210, while 160 becomes
        // 230. For singles 210 goes back to 190 and 160 stays.
        if (LabelWidth() <= kSinglesLabelWidth) SetLabelWidth(kPairsLabelWidth);
    } else if (LabelWidth() > kSinglesLabelWidth) {
        SetLabelWidth(kSinglesLabelWidth);
    }
}

// Goes through the boxes once in index order, round after round, and sets size, column and, when
// asked, top. `base` is the top of box 0. With neither `create` nor `moveTops` the boxes keep
// their tops and only index, height, width and left change. The sheet's width and height come out
// of the same walk.
void TDrawSheetModel::WalkBoxes(bool create, bool moveTops, int base) {
    const int places = Places();
    const int h = m_labelHeight;
    const int sp = m_space;
    // Per round k = r - 2: the first index of round r, and the two factors
    // of the pitch (S + H) that give its first top and its step.
    float firstIndex[kFactorRounds], half[kFactorRounds], threeHalf[kFactorRounds];
    for (int k = 0; k < kFactorRounds; ++k) {
        const float p = std::ldexp(1.0f, k);
        // In a draw of 32 this gives 16, 24, 28 and 30 for rounds 2 to 5. The values are sums of
        // powers of two that a float holds exactly, so the == in the walk is reliable. In smaller
        // draws the entries past the last round lie beyond the last box and are not reached.
        firstIndex[k] = (8.0f - std::ldexp(1.0f, 2 - k)) * static_cast<float>(places / 8);
        half[k] = p - 0.5f;
        threeHalf[k] = 3.0f * p - 0.5f;
    }
    const bool tops = create || moveTops;
    const int groups = Groups();
    int y = base, x = 5, s = sp, maxBottom = 0, k = 0;
    const int count = BoxCount();
    for (int i = 0; i < count; ++i) {
        TDrawLabel& box = GetMatchLabel(i);
        if (k < kFactorRounds && static_cast<float>(i) == firstIndex[k]) {
            if (k == 0) {
                const TDrawLabel& before = GetMatchLabel(i - 1);
                // The height under the last first-round box. It stands when the tops are kept;
                // otherwise the end of the walk replaces it.
                m_height = before.Top + before.Height + 5;
            }
            // Centres a round between its feeders. With spacing 20 and height 36 the first round
            // steps by 56, to tops 0 and 56 from the base; round 2 starts at 10 + 18 = 28, halfway
            // between them. Its s is 50 + 54 - 10 - 18 = 76, which with the height makes a step of
            // 112, twice the one before.
            y = base + RoundF(sp * half[k]) + RoundF(h * half[k]);
            s = RoundF(sp * threeHalf[k]) + RoundF(h * (threeHalf[k] - 1.0f)) - RoundF(sp * half[k])
                - RoundF(h * half[k]);
            x += m_labelWidth + m_widthSpace;
            ++k;
        }
        box.Index = i;
        box.Height = h;
        box.Width = m_labelWidth;
        box.Left = x;
        // The group gap is added to the box alone and not to y, because GroupGap already returns
        // the whole drop from the top of the round.
        if (tops) box.Top = y + GroupGap(places, groups, i);
        if (i == count - 1) m_width = x + m_labelWidth + 5;
        if (tops) {
            if (maxBottom < box.Top) maxBottom = box.Top + h + 2;
            y += s + h;
        }
    }
    if (tops) m_height = maxBottom;
}

void TDrawSheetModel::CreateMatchBoxes() {
    if (m_destroying) return;
    m_bracket.RecreateBoxes();  // laid out by BoxesRecreated
}

void TDrawSheetModel::LayOutNewBoxes() {
    // Marks the time in which boxes are half laid out; the new extent is reported only after the
    // mark is gone.
    m_layoutBusy = true;
    for (int i = 0; i < BoxCount(); ++i) {
        TDrawLabel& box = GetMatchLabel(i);
        box.ShowHint = false;
        box.Hint = QStringLiteral("Click for menu...");
        box.Height = m_labelHeight;
        box.Width = m_labelWidth;
        box.Name = QStringLiteral("drLab%1").arg(box.Index);
        WireBox(box);
    }
    WalkBoxes(true, true, m_topstart);
    m_layoutBusy = false;
    SheetExtentChanged();
}

void TDrawSheetModel::BoxesRecreated() {
    if (m_destroying) return;
    // The boxes come first: both caption builders read their Left and Top.
    LayOutNewBoxes();
    CreateRoundCaptions();
    CreateGroupCaptions();
    SheetRepaint(QRect());
}

void TDrawSheetModel::LayoutBracket(bool moveTops) {
    // Here the bracket starts 27 pixels under the description, whereas new boxes start at
    // m_topstart. The base has an effect only when the tops are moved.
    WalkBoxes(false, moveTops, m_description.Top + m_description.Height + 27);
    SheetExtentChanged();
}

void TDrawSheetModel::RecreateAll() { CreateMatchBoxes(); }

// ---- properties ---------------------------------------------------------------

void TDrawSheetModel::SetTitle(const QString& text) { SetCaptionText(m_title, text); }
void TDrawSheetModel::SetDescription(const QString& text) { SetCaptionText(m_description, text); }

void TDrawSheetModel::SetTopFont(const QFont& f) {
    m_title.Font = f;
    m_title.Height = CaptionLineHeight(f);
    SheetRepaint(QRect());
}

void TDrawSheetModel::SetDescFont(const QFont& f) {
    m_description.Font = f;
    m_description.Height = CaptionLineHeight(f);
    SheetRepaint(QRect());
}

void TDrawSheetModel::SetFont(const QFont& f) {
    m_font = f;
    for (TDrawCaption& c : m_roundCaptions) {
        c.Font = f;
        c.Height = CaptionLineHeight(f);
    }
    QFont bold = f;
    bold.setBold(true);
    for (TDrawCaption& c : m_groupCaptions) {
        c.Font = bold;
        c.Height = CaptionLineHeight(bold);
    }
    SheetRepaint(QRect());
}

void TDrawSheetModel::SetLabelHeight(int h) {
    // Rounded before the comparison, so that 35 on a sheet that already has 36 counts as no change
    // and lays nothing out.
    h = Even(h);
    if (h == m_labelHeight) return;
    m_labelHeight = h;
    LayoutBracket(false);
    PlaceRoundCaptions();
    CreateGroupCaptions();
    SheetRepaint(QRect());
}

void TDrawSheetModel::SetLabelWidth(int w) {
    w = Even(w);
    if (w == m_labelWidth) return;
    m_labelWidth = w;
    LayoutBracket(true);
    PlaceRoundCaptions();
    // The boxes moved: the group captions go with them, or they would sit
    // on the first box of their group.
    CreateGroupCaptions();
    SheetRepaint(QRect());
}

void TDrawSheetModel::SetSpace(int s) {
    s = Even(s);
    if (s == m_space) return;
    m_space = s;
    // The tops depend on the spacing, so the bracket makes its boxes anew and the layout follows
    // from BoxesRecreated.
    RecreateAll();
}

void TDrawSheetModel::SetWidthSpace(int s) {
    if (s == m_widthSpace) return;
    m_widthSpace = s;
    RecreateAll();
}

void TDrawSheetModel::SetTopstart(int y) {
    if (y == m_topstart) return;
    m_topstart = y;
    RecreateAll();
}

void TDrawSheetModel::SetTopLeft(bool on) {
    if (on == m_topLeft) return;
    m_topLeft = on;
    // Only switching the option on moves the sheet; switching it off leaves it where it is.
    if (on) SheetMoveToTopLeft();
}

void TDrawSheetModel::SetLinecolor(const QColor& c) {
    if (c == m_lineColor) return;
    m_lineColor = c;
    SheetRepaint(QRect());
}

QColor TDrawSheetModel::Backcolor() const {
    // The colour lives in the boxes, and box 0 speaks for them because SetBackcolor gives them all
    // the same one. Without boxes the answer is the yellow a new box starts with.
    return BoxCount() == 0 ? QColor(Qt::yellow) : GetMatchLabel(0).BoxColor();
}

void TDrawSheetModel::SetBackcolor(const QColor& c) {
    for (int i = 0; i < BoxCount(); ++i) GetMatchLabel(i).SetBoxColor(c);
}

void TDrawSheetModel::SetColor(const QColor& c) {
    if (c == m_color) return;
    m_color = c;
    SheetRepaint(QRect());
}

void TDrawSheetModel::SetSessions(int sessions) {
    if (sessions == m_sessions) return;
    m_sessions = sessions;
    CreateGroupCaptions();
}

// ---- operations ---------------------------------------------------------------

void TDrawSheetModel::ResetSheet() {
    m_bracket.Playertype = 0;
    m_bracket.Startfrom = 501;
    // Emptied before the draw type is set, since the captions built there take their text from
    // these formats.
    m_bracket.RoundFormats.Clear();
    m_sessions = 1;
    m_bracket.SetDrawType(dr32);  // re-creates the boxes and their captions
    m_bracket.SetGroups(1);
    SetTitle(QStringLiteral("Tournament title"));
    SetDescription(QStringLiteral("Tournament description"));
    m_bracket.TournamentId = 0;
    m_bracket.Matchtype = 0;
    m_bracket.ClearMatches();
}

// k = 0 is the final and RoundCount() - 1 the first round. An index outside throws
// TDrawSheetIndexError instead of reading past the list.
TDrawCaption& TDrawSheetModel::GetRoundLabel(int k) {
    if (k < 0 || k >= RoundCount()) ThrowIndex("Round", k, RoundCount() - 1);
    return m_roundCaptions[k];
}

const TDrawCaption& TDrawSheetModel::GetRoundLabel(int k) const {
    // The cast only shares the range check with the other overload; nothing is written through it.
    return const_cast<TDrawSheetModel*>(this)->GetRoundLabel(k);
}

const TDrawCaption& TDrawSheetModel::GetGroupLabel(int g) const {
    if (g < 0 || g >= GroupCaptionCount()) ThrowIndex("Group", g, GroupCaptionCount() - 1);
    return m_groupCaptions[g];
}

// ---- geometry queries ---------------------------------------------------------

bool TDrawSheetModel::LineOf(int index, TDrawLine& line) const {
    const int places = Places();
    // Box places - 2 is the final, which leads nowhere, so places - 3 is the last box with a line.
    // On false `line` is left untouched.
    if (index < 0 || index > places - 3 || index > GetHighMatch()) return false;
    const TDrawLabel& b = GetMatchLabel(index);
    // Two neighbours feed one box of the next round: in a draw of 32, boxes 0 and 1 lead to 16,
    // boxes 16 and 17 to 24, and boxes 28 and 29 to 30.
    const TDrawLabel& n = GetMatchLabel(places / 2 + index / 2);
    const int midB = b.Top + b.Height / 2;
    const int midN = n.Top + n.Height / 2;
    line.From = QPoint(b.Left + b.Width + 1, midB);
    line.Corner = QPoint(n.Left, midB);
    line.To = QPoint(n.Left, midN);
    return true;
}

// Returns the first and last index, both included, of the round's boxes that touch the rows `top`
// to `bottom`. When none does, or the round does not exist, last is smaller than first, so a loop
// from first to last runs zero times.
std::pair<int, int> TDrawSheetModel::BoxesInRows(int round, int top, int bottom) const {
    const int places = Places();
    if (round < 1 || round > RoundCount()) return {0, -1};
    const int begin = RoundFirstIndex(places, round);
    const int end = begin + RoundMatchCount(places, round);
    // Tops rise within a round, and every box has the same height: the first
    // box that reaches below `top`, and the first that starts below `bottom`.
    const auto firstWhere = [this](int lo, int hi, const auto& before) {
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (before(GetMatchLabel(mid))) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    };
    // With tops 100 and 156, height 36 and rows 136 to 156, the first box is left out because it
    // ends at 136, and the second is taken because it starts on the last row.
    const int first = firstWhere(begin, end, [top](const TDrawLabel& b) { return b.Top + b.Height <= top; });
    const int last = firstWhere(first, end, [bottom](const TDrawLabel& b) { return b.Top <= bottom; });
    return {first, last - 1};
}

std::pair<int, int> TDrawSheetModel::LinesInRows(int round, int top, int bottom) const {
    const int places = Places();
    // The final round is refused as well, because LineOf gives no line for it and the ends would
    // be meaningless.
    if (round < 1 || round >= RoundCount()) return {0, -1};
    const int firstIndex = RoundFirstIndex(places, round);
    const int count = RoundMatchCount(places, round);
    auto mids = [&](int i) {
        TDrawLine l;
        LineOf(i, l);
        return std::pair(std::min(l.From.y(), l.To.y()), std::max(l.From.y(), l.To.y()));
    };
    // Both ends of the lines rise with the index, so the upper and the lower
    // end are sorted: binary search on each.
    int lo = firstIndex, hi = firstIndex + count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (mids(mid).second < top) lo = mid + 1;
        else hi = mid;
    }
    const int first = lo;
    // lo stays at the first hit: the second search only has to look from there on, and if nothing
    // follows it returns the empty range first to first - 1.
    hi = firstIndex + count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (mids(mid).first <= bottom) lo = mid + 1;
        else hi = mid;
    }
    return {first, lo - 1};
}

TDrawLabel* TDrawSheetModel::BoxAt(const QPoint& p) {
    const int places = Places();
    for (int r = 1; r <= RoundCount(); ++r) {
        const TDrawLabel& head = GetMatchLabel(RoundFirstIndex(places, r));
        // Boxes of a round share Left and Width, so its first box tells whether the point is in
        // that column at all; only then are the rows searched.
        if (p.x() < head.Left || p.x() >= head.Left + head.Width) continue;
        const auto [first, last] = BoxesInRows(r, p.y(), p.y());
        for (int i = first; i <= last; ++i)
            if (GetMatchLabel(i).Rect().contains(p)) return &GetMatchLabel(i);
    }
    return nullptr;
}

// ---- search -------------------------------------------------------------------

quint32 TDrawSheetModel::FindPlayer(const QString& text) {
    // Old marks go from the boxes of every round, even though the search below marks only
    // first-round boxes.
    for (int i = 0; i <= GetHighMatch(); ++i) GetMatchLabel(i).SetSearchHit(false);
    const QString needle = text.toLower();
    if (needle.isEmpty()) return 0;  // an empty text would mark every box
    quint32 result = 0;
    bool found = false;
    const auto place = [](const TDrawLabel& box) {
        // Packs the group number and the top of the box into one 32-bit value, 16 bits each. A
        // search without a hit returns 0.
        return static_cast<quint32>(ksm::MakeLParam(static_cast<quint16>(box.Group), static_cast<quint16>(box.Top)));
    };
    const int firstRound = Places() / 2;
    for (int i = 0; i < firstRound; ++i) {
        TDrawLabel& box = GetMatchLabel(i);
        // Both texts are in lower case, and a part of the name is enough: "ann" finds "Hannah".
        if (box.Player1().toLower().contains(needle)) {
            box.SetSearchHit(true);
            if (!found) result = place(box);
            found = true;
        }
        if (box.Player2().toLower().contains(needle)) {
            box.SetSearchHit(true);
            return place(box);
        }
    }
    return result;
}
