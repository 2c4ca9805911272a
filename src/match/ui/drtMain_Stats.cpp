// The statistics panels beside the grids and the average labels in the strip:
// placing, recolouring by group and fitting the labels to their captions.
#include "match/ui/drtMain.h"

#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "match/drtMainMetrics.h"

#include <QFontMetrics>
#include <QStatusBar>

using namespace x01metrics;

namespace {

// A caption that is a whole number of 100 or more.
bool HundredOrMore(const QString& caption) {
    bool ok = false;
    const int v = caption.trimmed().toInt(&ok);
    return ok && v >= 100;
}

int TextWidth(const THLabel* l) { return QFontMetrics(l->CaptionFont()).horizontalAdvance(l->Caption()); }

} // namespace

QList<THLabel*> TfrmMain::StatsLabels(bool left) const {
    if (left) return {txtVDarts, txtVTons, txtVTonPlus, txtVMax, txtLwatL, txtBlegV, txtBshotV};
    return {txtHdarts, txtHtons, txtHtonplus, txtHmax, txtLwatR, txtBlegH, txtBshotH};
}

void TfrmMain::LayoutStatsPanel(TBgPanel* panel) {
    // The labels move without being drawn one by one; the panel is painted
    // whole once they stand. Hiding and showing the panel inside its own
    // resize lost that repaint and left stale pixels where it stands.
    // Where a parent holds the painting back already (the work area does
    // while it switches a maximised child) the panel is left alone: turned
    // off by name it would stay off after the parent turns painting on
    // again, and the window behind would show through where it stands.
    const bool holdHere = panel->updatesEnabled();
    if (holdHere) panel->setUpdatesEnabled(false);
    const QList<THLabel*> labels = StatsLabels(panel == panDataLeft);
    const int extent = labels.first()->HeaderExtent();
    const QVector<QRect> rects =
        StatsLabelRects(panel->width(), panel->height(), extent, labels.first()->BodyGeometry().height());
    // The headers keep their size where the labels are wide enough; a narrow
    // panel gives all of them one smaller size, so the longest header
    // ("Best shot") is read whole.
    QFont header = labels.first()->HeaderFont();
    const auto widest = [&](int pixels) {
        header.setPixelSize(pixels);
        const QFontMetrics fm(header);
        int w = 0;
        for (const THLabel* l : labels) w = qMax(w, fm.horizontalAdvance(l->Header()));
        return w;
    };
    const int room = rects.first().width() - 2;
    int pixels = kLabelHeaderPixels;
    while (pixels > 6 && widest(pixels) > room) --pixels;
    header.setPixelSize(pixels);
    for (int i = 0; i < labels.size(); ++i) {
        THLabel* l = labels[i];
        l->SetBodyGeometry(rects[i]);
        QFont f = l->font();
        f.setPixelSize(qMax(6, rects[i].height() * 3 / 5));
        l->setFont(f);
        l->SetHeaderFont(header);
    }
    if (holdHere) panel->setUpdatesEnabled(true);
    panel->update();
}

void TfrmMain::AlignStatsPanels(int mode) {
    m_statsMode = (mode == 1 || mode == 2) ? mode : 0;
    const int cw = ClientSize().width();
    const int topH = panTop->height();
    const int statsW = panDataLeft->width();
    const int gridW = panScoreL->width();
    const int statusTop = ClientSize().height() - stBar->height();
    int panelTop = topH + 1;
    int panelHeight = statusTop - topH;
    if (m_statsMode == 0) {
        // Docked at the window's edges, between the strip and the status bar.
        panelTop = m_topPanelAtTop ? topH : 0;
        panelHeight = statusTop - topH;
        panDataLeft->setGeometry(0, panelTop, statsW, panelHeight);
        panDataRight->setGeometry(cw - statsW, panelTop, statsW, panelHeight);
        panScoreL->move(statsW, panScoreL->y());
        panScoreR->move(cw - statsW - gridW, panScoreR->y());
    } else {
        panScoreL->move(0, panScoreL->y());
        panScoreR->move(cw - panScoreR->width() - 1, panScoreR->y());
        panDataLeft->setGeometry(gridW + 1, panelTop, statsW, panelHeight);
        panDataRight->setGeometry(panScoreR->x() - statsW, panelTop, statsW, panelHeight);
    }
    panDataLeft->setVisible(m_statsMode != 2);
    panDataRight->setVisible(m_statsMode != 2);
    panDataLeft->raise();
    panDataRight->raise();
}

void TfrmMain::ColorLabelsById(const QColor& colour, int id, bool background) {
    for (THLabel* l : HeaderLabels()) {
        if (l->Id() != id) continue;
        if (background) l->SetColor(colour);
        else l->SetFontColor(colour);
    }
}

void TfrmMain::ColorLabelHeadersById(const QColor& colour, int id, bool background) {
    for (THLabel* l : HeaderLabels()) {
        if (l->Id() != id) continue;
        if (background) l->SetHeaderColor(colour);
        else l->SetHeaderFontColor(colour);
    }
}

void TfrmMain::ShowLegsAndSetsLabels(bool visible) {
    for (THLabel* l : HeaderLabels())
        if (l->Id() == 100) l->setVisible(visible);
}

void TfrmMain::LayoutAverageLabels() {
    const QSize client = ClientSize();
    const QRect player = labPlayerL->BodyGeometry();
    QRect v = VSnitt->BodyGeometry();
    v.moveTop(2 + VSnitt->HeaderExtent());  // the header strip 2 pixels below the strip's top
    const QSize s = AverageLabelSize(m_averageSize == 1, client.width(), client.height(), player.height(),
                                     labPlayerL->HeaderHeight(), labPlayerL->LabelSpacing(), v.top(), v.size());
    VSnitt->SetBodyGeometry(QRect(4, v.top(), s.width(), qMax(0, s.height())));
    HSnitt->SetBodyGeometry(QRect(panTop->width() - 4 - s.width(), v.top(), s.width(), qMax(0, s.height())));
    for (THLabel* l : {VSnitt, HSnitt}) {
        QFont f = l->font();
        f.setPixelSize(qMax(6, qMax(0, s.height()) * 3 / 5));
        l->setFont(f);
    }
    PlaceCountyCounters();
}

void TfrmMain::PlaceCountyCounters() {
    const QRect v = VSnitt->BodyGeometry(), h = HSnitt->BodyGeometry();
    const QRect l = txtScoreL->BodyGeometry(), r = txtScoreR->BodyGeometry();
    txtScoreL->SetBodyGeometry(QRect(VSnitt->isVisibleTo(panTop) ? v.right() + 2 : v.left(), l.top(), l.width(), l.height()));
    const int right = HSnitt->isVisibleTo(panTop) ? h.left() - 1 : h.right() + 1;
    txtScoreR->SetBodyGeometry(QRect(right - r.width(), r.top(), r.width(), r.height()));
}

void TfrmMain::FitAverageLabels(THLabel* changed) {
    int need = 0;
    for (THLabel* l : {VSnitt, HSnitt})
        if (!changed || l == changed) need = qMax(need, TextWidth(l));
    const QRect v = VSnitt->BodyGeometry();
    if (need > v.width()) {
        const int w = need + 4;
        VSnitt->SetBodyGeometry(QRect(v.left(), v.top(), w, v.height()));
        const QRect h = HSnitt->BodyGeometry();
        HSnitt->SetBodyGeometry(QRect(panTop->width() - 4 - w, h.top(), w, h.height()));
    }
    PlaceCountyCounters();
}

void TfrmMain::FitLegsLabels(THLabel* changed) {
    THLabel* other = changed == txtVlegs ? txtHlegs : txtVlegs;
    if (HundredOrMore(changed->Caption())) {
        changed->ScaleFontBy(0.63);
        other->ScaleFontBy(0.63);
    }
    const int text = TextWidth(changed);
    if (text <= changed->BodyGeometry().width()) return;
    const int w = text + 4;
    for (THLabel* l : {txtVlegs, txtHlegs}) {
        const QRect g = l->BodyGeometry();
        l->SetBodyGeometry(QRect(l == txtVlegs ? g.right() + 1 - w : g.left(), g.top(), w, g.height()));
    }
}

void TfrmMain::FitTonsLabels(THLabel* changed) {
    if (!HundredOrMore(changed->Caption())) return;
    txtVTons->ScaleFontBy(0.7);
    txtHtons->ScaleFontBy(0.7);
}

void TfrmMain::ShowAverages(bool visible) {
    VSnitt->setVisible(visible);
    HSnitt->setVisible(visible);
    PlaceCountyCounters();
    LayoutLegsLabels(true);
}

void TfrmMain::SetAverageSize(int size) {
    m_averageSize = size == 0 ? 0 : 1;
    LayoutAverageLabels();
}
