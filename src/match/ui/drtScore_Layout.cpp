// The test scorer's scoreboard laid out from its client size, the fonts
// fitted to the labels, and the throw-order arrows.
#include "match/ui/drtScore.h"
#include "match/ui/KsmTurnArrow.h"

#include "controls/KsmClickLabel.h"
#include "controls/cmpKsmLabel.h"
#include "match/drtScoreObjects.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

using scoreboard::EvenPart;

namespace {

// A QFont holds its size either in pixels or in points and returns -1 for the other, so the point
// size stands in when no pixel size is set. SetFontSize writes pixels, after which the first value
// is used.
int FontSize(const QWidget* l) {
    const QFont f = l->font();
    return f.pixelSize() > 0 ? f.pixelSize() : f.pointSize();
}

// Qt rejects a pixel size of zero or less, so a label squeezed to almost no height still gets size
// 1.
void SetFontSize(QWidget* l, int size) {
    QFont f = l->font();
    f.setPixelSize(std::max(1, size));
    l->setFont(f);
}

} // namespace

// Works from the top middle outwards and down, reading rectangles already placed: the legs hang on
// the sets, the names on the format line, the small boxes on the names and averages. A block moved
// ahead of the one it reads would use the previous layout's positions. QRect::bottom() is the last
// row inside the label, so bottom() + 1 touches the label above and bottom() + 3 leaves two rows
// free.
void TfrmScore::LayoutScoreboard() {
    const int W = ClientSize().width();
    const int H = ClientSize().height();
    // Without a client area the sizes below would be zero or negative, so the last layout is kept.
    if (W <= 0 || H <= 0) return;
    const int captionH = EvenPart(H, 22.8);

    // The middle: sets (or legs), averages and the format.
    const int setsW = EvenPart(W, 2.689);
    const int setsX = (W - setsW) / 2;
    const int half = setsW / 2;
    labSets->setGeometry(setsX, 2, setsW, captionH);
    const int setsH = EvenPart(H, 4.621);
    txtSets1->setGeometry(setsX, labSets->geometry().bottom() + 1, half, setsH);
    // Anchored to the right edge of labSets, so the pair spans the caption exactly even if half
    // loses a pixel to the integer division.
    txtSets2->setGeometry(setsX + setsW - half, txtSets1->y(), half, setsH);
    labAve->setGeometry(setsX, txtSets1->geometry().bottom() + 3, setsW, captionH);
    const int aveH = EvenPart(H, 11.032);
    txtAve1->setGeometry(setsX, labAve->geometry().bottom() + 1, half, aveH);
    txtAve2->setGeometry(setsX + setsW - half, txtAve1->y(), half, aveH);

    // Legs beside the sets, county games outside the legs.
    const int legsW = EvenPart(W, 6.8);
    const int legsH = EvenPart(H, 5.7);
    labLegs1->setGeometry(setsX - 2 - legsW, labSets->y(), legsW, captionH);
    labLegs2->setGeometry(setsX + setsW + 2, labSets->y(), legsW, captionH);
    txtLegs1->setGeometry(labLegs1->x(), labLegs1->geometry().bottom() + 1, legsW, legsH);
    txtLegs2->setGeometry(labLegs2->x(), txtLegs1->y(), legsW, legsH);
    const int gamesW = EvenPart(W, 7.1);
    const int gamesH = EvenPart(H, 6.98);
    labGamesL->setGeometry(labLegs1->x() - 2 - gamesW, labSets->y(), gamesW, captionH);
    labGamesR->setGeometry(labLegs2->x() + legsW + 2, labSets->y(), gamesW, captionH);
    txtGamesL->setGeometry(labGamesL->x(), labGamesL->geometry().bottom() + 1, gamesW, gamesH);
    txtGamesR->setGeometry(labGamesR->x(), txtGamesL->y(), gamesW, gamesH);

    labFormat->setGeometry(setsX, txtAve1->geometry().bottom() + 3, setsW, captionH);

    // Names and points left, each side of the middle.
    const int nameW = W / 2 - 4;
    const int nameH = EvenPart(H, 11.4);
    const int nameY = labFormat->geometry().bottom() + 3;
    txtPlayer1->setGeometry(W / 2 - 1 - nameW, nameY, nameW, nameH);
    txtPlayer2->setGeometry(W / 2 + 1, nameY, nameW, nameH);
    const int restH = EvenPart(H, 3.525);
    txtRest1->setGeometry(txtPlayer1->x(), txtPlayer1->geometry().bottom() + 3, nameW, restH);
    txtRest2->setGeometry(txtPlayer2->x(), txtRest1->y(), nameW, restH);

    // Best leg at the outer edges, best checkout inside it, darts beside the
    // averages: captions level with labAve, values with the averages.
    const int smallW = EvenPart(W, 12.864);
    const int hioutW = EvenPart(W, 9.333);
    const auto place = [&](TKsmLabel* cap, TKsmLabel* val, int x, int w) {
        cap->setGeometry(x, labAve->y(), w, captionH);
        val->setGeometry(x, txtAve1->y(), w, aveH);
    };
    place(labBleg1, txtBleg1, txtPlayer1->x(), smallW);
    // right() + 1 is the first column past the name, so the box ends flush with the name's right
    // edge.
    place(labBleg2, txtBleg2, txtPlayer2->geometry().right() + 1 - smallW, smallW);
    place(labHiout1, txtHiout1, labBleg1->geometry().right() + 3, hioutW);
    place(labHiout2, txtHiout2, labBleg2->x() - 2 - hioutW, hioutW);
    place(labDarts1, txtDarts1, labAve->x() - 2 - smallW, smallW);
    place(labDarts2, txtDarts2, labAve->geometry().right() + 3, smallW);

    // The lower block: TONS, TON+, 180, LWAT from each outer edge inwards.
    const int lowerY = txtRest1->geometry().bottom() + 3;
    const QList<std::pair<TKsmLabel*, TKsmLabel*>> left{
        {labTons1, txtTons1}, {labTonPl1, txtTonPl1}, {labMax1, txtMax1}, {labLwat1, txtLwat1}};
    const QList<std::pair<TKsmLabel*, TKsmLabel*>> right{
        {labTons2, txtTons2}, {labTonPl2, txtTonPl2}, {labMax2, txtMax2}, {labLwat2, txtLwat2}};
    for (int i = 0; i < 4; ++i) {
        // Both sides step by smallW + 2, the left one forwards and the right one backwards. With
        // smallW = 80 the left boxes start 0, 82, 164 and 246 pixels in, and the right ones mirror
        // them.
        const int lx = txtRest1->x() + i * (smallW + 2);
        const int rx = txtRest2->geometry().right() + 1 - smallW - i * (smallW + 2);
        for (const auto& [pairs, x] : {std::pair{&left, lx}, std::pair{&right, rx}}) {
            const auto& [cap, val] = (*pairs)[i];
            cap->setGeometry(x, lowerY, smallW, captionH);
            val->setGeometry(x, cap->geometry().bottom() + 1, smallW, aveH);
        }
    }

    // Entry box between the arrows, the tie-break button under it.
    const int n = scoreboard::ArrowSide(W);
    const int inputW = EvenPart(W, 9.52);
    const int inputH = txtInput->sizeHint().height();
    const int arrowsY = txtRest1->geometry().bottom() + 3;
    const int inputX = (W - inputW) / 2;
    // Centred on the arrows' height: n = 60 and inputH = 30 put the box 15 pixels below arrowsY. A
    // box taller than the arrows gets a negative offset and starts above them.
    txtInput->setGeometry(inputX, arrowsY + (n - inputH) / 2, inputW, inputH);
    Arrow1->setGeometry(inputX - 2 - n, arrowsY, n, n);
    arrow2->setGeometry(inputX + inputW + 2, arrowsY, n, n);
    // The pictures are drawn for one client width, so a new layout needs new ones.
    DrawArrows();
    // The button needs its final width before it can be centred.
    cmdTieOn->adjustSize();
    cmdTieOn->move((W - cmdTieOn->width()) / 2, txtInput->geometry().bottom() + 3);
    labUrl->setGeometry(setsX, txtTons1->geometry().bottom() + 1 - captionH, setsW, captionH);

    const int statusH = stBar->sizeHint().height();
    // The bar lies over the bottom of the client area, and raise() keeps it in front of labels
    // that reach that far.
    stBar->setGeometry(0, H - statusH, W, statusH);
    stBar->raise();

    // Comes last because the font sizes are taken from the label heights set above.
    FitFonts();
}

// While m_fitting is set FitPair returns at once, so it cannot change a size half way through. An
// early return added here would have to clear the flag, or FitPair would stay switched off.
void TfrmScore::FitFonts() {
    m_fitting = true;
    for (TKsmLabel* l : m_labels) {
        const int tag = l->property("Tag").toInt();
        if (tag == 22 || tag == 23 || tag == 50) {
            l->SetAutosizefont(true);
            l->AutoFit(true);
        }
    }
    const int ave = std::min(FontSize(txtAve1), FontSize(txtAve2));
    SetFontSize(txtAve1, ave);
    SetFontSize(txtAve2, ave);
    // Both labels take the size worked out from the left one's height, so the pair matches. The
    // fraction is cut off: a height of 120 with divisor 1.1 gives 109 pixels.
    const auto pair = [](TKsmLabel* l, TKsmLabel* r, double divisor) {
        const int size = static_cast<int>(l->height() / divisor);
        SetFontSize(l, size);
        SetFontSize(r, size);
    };
    pair(txtRest1, txtRest2, 1.1);
    pair(txtSets1, txtSets2, 1.1);
    pair(txtLegs1, txtLegs2, 1.1);
    for (const auto& [l, r] : {std::pair{txtPlayer1, txtPlayer2}, std::pair{txtAve1, txtAve2},
                               std::pair{txtBleg1, txtBleg2}, std::pair{txtHiout1, txtHiout2},
                               std::pair{txtDarts1, txtDarts2}, std::pair{txtTons1, txtTons2},
                               std::pair{txtTonPl1, txtTonPl2}, std::pair{txtMax1, txtMax2},
                               std::pair{txtLwat1, txtLwat2}, std::pair{txtGamesL, txtGamesR}})
        pair(l, r, 1.2);
    m_fitting = false;
}

void TfrmScore::FitPair(TKsmLabel* changed, TKsmLabel* other, bool average) {
    if (m_fitting || m_loading) return;
    if (average) {
        // An empty caption gives nothing to fit, so both fonts stay as they are.
        if (changed->Caption().isEmpty()) return;
        changed->SetAutosizefont(true);
        changed->FitIfNeeded();
        // The partner is only shrunk to match here: sizes 30 and 40 both become 30, while 40 and
        // 30 stay.
        if (FontSize(changed) < FontSize(other)) SetFontSize(other, FontSize(changed));
        return;
    }
    for (TKsmLabel* l : {changed, other}) {
        l->SetAutosizefont(true);
        l->AutoFit(false);
    }
    // The changed label sets the common size only if its caption is at least as long and its fit
    // came out smaller; otherwise each keeps its own fit.
    if (changed->Caption().size() >= other->Caption().size() && FontSize(changed) < FontSize(other))
        SetFontSize(other, FontSize(changed));
}

// ---- arrows ---------------------------------------------------------------------

QPixmap TfrmScore::ArrowPicture(int side, bool lit) const {
    // Takes the side length from the same ArrowSide call as the layout, so picture and label agree
    // in size.
    return KsmTurnArrow(scoreboard::ArrowSide(ClientSize().width()), side, m_colour, lit ? QColor(255, 0, 0) : m_colour);
}

// The labels hold finished pictures, so this must run again after a change of width, colour or
// arrow tag. Only the tag value 1 lights an arrow.
void TfrmScore::DrawArrows() {
    Arrow1->setPixmap(ArrowPicture(msLeft, m_arrowTag[0] == 1));
    arrow2->setPixmap(ArrowPicture(msRight, m_arrowTag[1] == 1));
}

QPixmap TfrmScore::ArrowPixmap(int side) const { return (side == msRight ? arrow2 : Arrow1)->pixmap(); }
