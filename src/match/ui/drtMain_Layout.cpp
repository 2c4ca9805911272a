// The scoring window laid out from its client size: strip, grids, middle
// panel, labels and the two throw-order arrows.
#include "match/ui/drtMain.h"
#include "match/ui/KsmTurnArrow.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "match/drtMainMetrics.h"
#include "settings/keys/MatchSettings.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

using namespace x01metrics;

namespace {

// Top of the legs, sets and average labels' header strips.
constexpr int kCounterTop = 2;

// Places a label by its body; the legs, sets and counter captions take
// three fifths of the body's height.
void SetBody(THLabel* l, int left, int top, int width, int height) {
    l->SetBodyGeometry(QRect(left, top, width, height));
    if (l->Id() == 100 || l->Id() == 199) {
        QFont f = l->font();
        f.setPixelSize(qMax(6, height * 3 / 5));
        l->setFont(f);
    }
}

int BodyTop(const THLabel* l) { return kCounterTop + l->HeaderExtent(); }

} // namespace

int TfrmMain::StatusTop() const { return ClientSize().height() - stBar->height(); }

void TfrmMain::LayoutWindow() {
    const int cw = ClientSize().width();
    const int ch = ClientSize().height();
    // 1. Pentathlon counters stay hidden while everything moves.
    const bool points = txtPPointsL->isVisible();
    txtPPointsL->hide();
    txtPPointsR->hide();

    stBar->setGeometry(0, ch - stBar->height(), cw, stBar->height());
    // 2. Strip and statistics panels.
    const int topH = TopPanelHeight(ch);
    panTop->setGeometry(0, m_topPanelAtTop ? 0 : StatusTop() - topH, cw, topH);
    const int statsW = StatsPanelWidth(cw, panDataLeft->width());
    panDataLeft->resize(statsW, panDataLeft->height());
    panDataRight->resize(statsW, panDataRight->height());

    // 3. Grid panels and the grids 6 pixels inside them.
    const int gridH = ch - stBar->height() - topH;
    const int gridW = GridPanelWidth(cw);
    const int gridTop = m_topPanelAtTop ? topH : 0;
    for (TBgPanel* p : {panScoreL, panScoreR}) p->setGeometry(p->x(), gridTop, gridW, gridH);
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->setGeometry(6, 6, gridW - 12, gridH - 12);
        g->UpdateLayout();
    }
    LayoutAverageLabels();

    // 4. Player labels, each half the width.
    const QRect pl = labPlayerL->BodyGeometry();
    SetBody(labPlayerL, 2, pl.top(), cw / 2 - 3, pl.height());
    SetBody(labPlayerR, 2 + cw / 2 - 3 + 1, pl.top(), cw / 2 - 3, pl.height());

    // 5. Legs and sets labels.
    const int mid = panTop->width() / 2;
    const int counterW = CounterWidth(panTop->width());
    const int legsH = LegsLabelHeight(topH);
    if (IsSetPlayType(strScore1->GameType)) {
        ShowLegsAndSetsLabels(false);
        SetBody(Vsets, mid - 2 - counterW, BodyTop(Vsets), counterW, legsH);
        SetBody(Hsets, mid + 2, BodyTop(Hsets), counterW, legsH);
        LayoutLegsLabels(false);
        ShowLegsAndSetsLabels(true);
    } else {
        SetBody(txtVlegs, mid - 1 - counterW, BodyTop(txtVlegs), counterW, legsH);
        SetBody(txtHlegs, mid + 1, BodyTop(txtHlegs), counterW, legsH);
    }

    // 6. Panels, arrows, middle panel, labels that must fit their captions.
    AlignStatsPanels(m_statsMode);
    DrawArrows();
    PlaceMiddlePanel();
    WidenLegsLabels();
    LayoutPlayerLabels();
    // The large averages end above the player labels just sized.
    LayoutAverageLabels();
    FitAverageLabels(nullptr);
    LayoutLegsLabels(true);
    CentreBestOf();

    // 7. Pentathlon counters beside the legs labels.
    const int ppW = Trunc(panTop->width() / 11.04);
    const int ppH = panTop->height() / 4;
    const QRect vl = txtVlegs->BodyGeometry(), hl = txtHlegs->BodyGeometry();
    SetBody(txtPPointsL, vl.left() - 1 - ppW, vl.top(), ppW, ppH);
    SetBody(txtPPointsR, hl.right() + 2, hl.top(), ppW, ppH);
    if (points) {
        txtPPointsL->show();
        txtPPointsR->show();
    }

    // 8. Entry box focus, arrows again.
    FocusEntryBox();
    DrawArrows();
    // 9. Checkout panels, entry box and buttons.
    PlaceCheckoutPanels();
    PlaceEntryControls();
}

void TfrmMain::ShowSetsLabels(bool showSets, bool countyGames) {
    const int topW = panTop->width();
    const int mid = topW / 2;
    const int w = CounterWidth(topW);
    const int legsH = LegsLabelHeight(panTop->height());
    if (showSets) {
        const QString header = countyGames ? QStringLiteral("GAMES") : QStringLiteral("SETS");
        Vsets->SetHeader(header);
        Hsets->SetHeader(header);
        SetBody(Vsets, mid - 2 - w, BodyTop(Vsets), w, legsH);
        SetBody(Hsets, mid + 2, BodyTop(Hsets), w, legsH);
        Vsets->show();
        Hsets->show();
        LayoutLegsLabels(false);
        return;
    }
    Vsets->hide();
    Hsets->hide();
    const int legsW = w > 0 ? w : txtVlegs->width();
    SetBody(txtVlegs, mid - 1 - legsW, BodyTop(txtVlegs), legsW, legsH);
    SetBody(txtHlegs, mid + 1, BodyTop(txtHlegs), legsW, legsH);
}

void TfrmMain::LayoutLegsLabels(bool keepPlacement) {
    if (!keepPlacement) PlaceLegsBesideSets();
    LayoutPlayerLabels();
}

void TfrmMain::PlaceLegsBesideSets() {
    const QRect vs = Vsets->BodyGeometry(), hs = Hsets->BodyGeometry();
    const int w = Trunc(vs.width() * 0.85);
    const int h = Trunc(vs.height() * 0.8);
    SetBody(txtVlegs, vs.left() - 1 - w, BodyTop(txtVlegs), w, h);
    SetBody(txtHlegs, hs.right() + 2, BodyTop(txtHlegs), w, h);
    if (IsCountyType(strScore1->GameType) && txtScoreL->isVisible()) {
        const QRect av = VSnitt->BodyGeometry();
        const int cw = Trunc(w * 0.8);
        for (THLabel* l : {txtScoreL, txtScoreR}) {
            const QRect g = l->BodyGeometry();
            SetBody(l, g.left(), av.top(), cw, av.height());
        }
        PlaceCountyCounters();
    }
}

void TfrmMain::LayoutPlayerLabels() {
    const PlayerLabelMetrics m = PlayerLabels(panTop->height(), strScore1->MatchType == mtDoubles);
    for (THLabel* l : {labPlayerL, labPlayerR}) {
        l->SetHeaderHeight(m.HeaderHeight);
        const QRect g = l->BodyGeometry();
        // The whole label ends 3 pixels above the strip's bottom: a pair's
        // header strip lies below its name and would otherwise fall outside.
        const int top = l->LabelPosition() == lpBelow ? m.Top - l->HeaderExtent() : m.Top;
        SetBody(l, g.left(), top, g.width(), m.Height);
        QFont f = l->font();
        f.setPointSize(qMax(1, m.FontSize));
        l->setFont(f);
        QFont hf = l->HeaderFont();
        hf.setPointSize(m.HeaderFontSize);
        l->SetHeaderFont(hf);
    }
    FitPlayerName(labPlayerL, labPlayerR);
    FitPlayerName(labPlayerR, labPlayerL);
}

void TfrmMain::FitPlayerName(THLabel* label, THLabel* other) {
    if (m_fitting) return;
    m_fitting = true;
    // A pair keeps its name as written, above the partners' names.
    if (strScore1->MatchType != mtDoubles) label->SetCaption(label->Caption().toUpper());
    const QFont base = label->font();
    const auto textWidth = [&](int pt) {
        QFont f = base;
        f.setPointSize(qMax(1, pt));
        return QFontMetrics(f).horizontalAdvance(label->Caption());
    };
    int size = FittedNameSize(label->Caption(), base.pointSize(), label->width(), textWidth);
    // A long team name on its banner is drawn smaller until it fits, never
    // cut, clear of the turn marker that comes and goes beside it (12 pixels)
    // and of the format line where that comes down onto the names.
    if (label->Caption() != QLatin1String("PLAYER"))
        size = ShrunkToFitSize(size, label->CaptionRoom().width() - 12, textWidth);
    QFont f = base;
    f.setPointSize(qMax(1, size));
    label->setFont(f);
    if (size < other->font().pointSize()) {
        QFont of = other->font();
        of.setPointSize(qMax(1, size));
        other->setFont(of);
    }
    m_fitting = false;
}

void TfrmMain::WidenLegsLabels() {
    for (THLabel* l : {txtVlegs, txtHlegs}) {
        const int text = QFontMetrics(l->CaptionFont()).horizontalAdvance(l->Caption());
        const QRect g = l->BodyGeometry();
        if (text <= g.width()) continue;
        const int w = text + 4;
        SetBody(l, l == txtVlegs ? g.right() + 1 - w : g.left(), g.top(), w, g.height());
    }
}

void TfrmMain::CentreBestOf() {
    // Below the legs boxes and, in set play, the taller sets boxes beside
    // them: the format text never lies over a count.
    int bottom = txtVlegs->geometry().bottom();
    for (const THLabel* box : {txtHlegs, Vsets, Hsets})
        if (box->isVisibleTo(panTop)) bottom = std::max(bottom, box->geometry().bottom());
    labBestOf->move((panTop->width() - labBestOf->width()) / 2, bottom + 2);
    // The names keep clear of the boxes and the text just placed: fitted
    // again to the room they leave.
    LayoutPlayerLabels();
}

void TfrmMain::PlaceMiddlePanel() {
    // Between the grid panels, or between the statistics panels where those
    // stand inside.
    int left = panScoreL->geometry().right() + 1;
    int right = panScoreR->x();
    if (m_statsMode == 1) {
        left = panDataLeft->geometry().right() + 1;
        right = panDataRight->x();
    }
    const int top = m_topPanelAtTop ? panTop->height() : 0;
    panMiddle->setGeometry(left, top, qMax(0, right - left), qMax(0, StatusTop() - top));
    panMiddle->lower();
}

void TfrmMain::PlaceEntryControls() {
    const int cw = ClientSize().width();
    const int ch = ClientSize().height();
    const int mw = panMiddle->width();
    auto centre = [mw](QWidget* w) { return (mw - w->width()) / 2; };
    txtInput->resize(panDataLeft->width(), Trunc(ch / 15.29));
    QFont f = txtInput->font();
    f.setPointSize(qMax(1, Trunc(cw / 39.6)));
    txtInput->setFont(f);
    txtInput->move(centre(txtInput), Arrow1->y() + Arrow1->height() + 1);
    for (QPushButton* b : {cmdChangeF, cmdTieOn, cmdSwitch}) b->adjustSize();
    cmdChangeF->move(centre(cmdChangeF), panMiddle->height() - 3 - cmdChangeF->height());
    cmdTieOn->move(centre(cmdTieOn), cmdChangeF->y() - 4 - cmdTieOn->height());
    panHitsond->move(centre(panHitsond), txtInput->y() + txtInput->height() + 52);
    // The keypad fills the middle panel's width.
    panVirtKey->resize(qMax(0, mw - 4), panVirtKey->sizeHint().height());
    panVirtKey->move(centre(panVirtKey), txtInput->y() + txtInput->height() + 4);
    cmdSwitch->move(centre(cmdSwitch), txtInput->y() + txtInput->height() + 5);
}

void TfrmMain::PlaceCheckoutPanels() {
    const QList<std::pair<KsmClickLabel*, TScoreGrid*>> sides{{panShotL, strScore1}, {panShotR, strScore2}};
    for (const auto& [shot, grid] : sides) {
        const QRect g = grid->geometry();
        shot->setGeometry(g.left() + 2, g.bottom() + 1 - 2 - shot->height(), g.width() - 22, shot->height());
        shot->raise();
        grid->scrollToBottom();
    }
    KeepRowsClearOfCheckoutPanels();
}

void TfrmMain::KeepRowsClearOfCheckoutPanels() {
    // A hint shown lies over the foot of its grid, where the newest visit
    // is: the rows scroll above it.
    const QList<std::pair<KsmClickLabel*, TScoreGrid*>> sides{{panShotL, strScore1}, {panShotR, strScore2}};
    for (const auto& [shot, grid] : sides)
        grid->SetCoveredFoot(shot->isHidden() ? 0 : grid->geometry().bottom() + 1 - shot->y());
}

void TfrmMain::AlignTopPanel(bool top) {
    m_topPanelAtTop = top;
    if (!m_loading) LayoutWindow();
    ksm::setting::TopPanelAtTop.write(top);
}

// ---- arrows ---------------------------------------------------------------------

QPixmap TfrmMain::ArrowPicture(int side, bool lit) const {
    return KsmTurnArrow(ArrowSide(ClientSize().width()), side, Qt::transparent, lit ? QColor(255, 255, 0) : QColor(0x20, 0x20, 0));
}

void TfrmMain::DrawArrows() {
    const int n = ArrowSide(ClientSize().width());
    Arrow1->setPixmap(ArrowPicture(msLeft, m_arrowTag[0] == 1));
    arrow2->setPixmap(ArrowPicture(msRight, m_arrowTag[1] == 1));
    Arrow1->setGeometry(2, 2, n, n);
    arrow2->setGeometry(panMiddle->width() - 2 - n, 2, n, n);
}
