#include "match/ui/drtFloat.h"

#include "controls/cmpKsmLabel.h"
#include "match/KmMessages.h"
#include "match/drtFloat_Rules.h"
#include "settings/keys/MatchSettings.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace {

// Column widths and row geometry of the board.
constexpr int kAveW = 130, kDartsW = 100, kNamesW = 430, kRestW = 170, kLegsW = 80, kSetsW = 80, kMarkW = 30;
constexpr int kHeadTop = 0, kHeadH = 37, kRow1Top = 40, kRow2Top = 110, kRowH = 71;

const QColor kWhite(255, 255, 255), kLightGrey(192, 192, 192), kBlue(0, 0, 255), kNavy(0, 0, 128),
    kRed(255, 0, 0), kDarkRed(128, 0, 0), kDarkGrey(64, 64, 64), kBlack(0, 0, 0);

bool Hidden(const ksm::setting::Flag& column) { return column.read(); }

void PlaceColumn(const QList<TKsmLabel*>& column, int x) {
    for (TKsmLabel* l : column) l->move(x, l->y());
}

// The name labels' marker (the leg opener) stands in the last 23 pixels; a
// name keeps 2 pixels more clear of it and 4 from the left edge.
constexpr int kMarkerRoom = 25, kNameEdge = 4;
// The design size of the names and how far their fitting may take it: the
// 8 steps of 5 % a label's own fitting allows.
constexpr int kNamePixels = 72;
int LeastNamePixels() {
    int size = kNamePixels;
    for (int step = 0; step < 8; ++step) size = static_cast<int>(size * 0.95);
    return size;
}

int PixelSize(const QFont& f) { return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize(); }

// Whether a vertically centred caption in this font keeps its ink (capitals
// and digits) inside the border of a label `height` pixels high: the line
// is centred, the ink runs from its baseline up by the capital height.
bool InkFitsHeight(const QFont& f, int height, int border) {
    const QFontMetrics fm(f);
    const int baseline = (height - fm.ascent() - fm.descent()) / 2 + fm.ascent();
    return baseline <= height - border - 2 && baseline - fm.capHeight() >= border + 2;
}

} // namespace

TfrmFloat::TfrmFloat(int ownerHandle)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(ownerHandle) {
    setObjectName(QStringLiteral("frmFloat"));
    setWindowTitle(KmFloatCaption());
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the labels show: the rest of the window is see-through where a
    // compositor runs (drawn plain otherwise).
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(600, 130);
    resize(987, 183);
    panMid = new QWidget(this);
    panMid->setObjectName(QStringLiteral("panMid"));
    panMid->setCursor(Qt::PointingHandCursor);
    panMid->installEventFilter(this);

    const QString tahoma = QStringLiteral("Tahoma"), arial = QStringLiteral("Arial");
    const auto column = [&](TKsmLabel*& head, TKsmLabel*& a, TKsmLabel*& b, const char* name, const QString& title,
                            int w, const QColor& from, const QColor& to, const QColor& text, const QString& family) {
        if (name)
            head = NewLabel((QByteArray("lab") + name).constData(), title, 0, kHeadTop, w, kHeadH, kDarkGrey, kBlack,
                            kWhite, tahoma);
        a = NewLabel((QByteArray(name ? name : "x") + "1").constData(), QString(), 0, kRow1Top, w, kRowH, from, to,
                     text, family);
        b = NewLabel((QByteArray(name ? name : "x") + "2").constData(), QString(), 0, kRow2Top, w, kRowH, from, to,
                     text, family);
    };
    column(labAve, aveL, aveR, "Ave", QStringLiteral("AVERAGE"), kAveW, kWhite, kLightGrey, kBlack, tahoma);
    aveL->setObjectName(QStringLiteral("aveL"));
    aveR->setObjectName(QStringLiteral("aveR"));
    column(labDarts, dartsL, dartsR, "Darts", QStringLiteral("DARTS"), kDartsW, kRed, kDarkRed, kWhite, arial);
    dartsL->setObjectName(QStringLiteral("dartsL"));
    dartsR->setObjectName(QStringLiteral("dartsR"));
    column(labBestOf, labPlayer1, labPlayer2, "BestOf", QString(), kNamesW, kWhite, kLightGrey, kBlack, tahoma);
    labPlayer1->setObjectName(QStringLiteral("labPlayer1"));
    labPlayer2->setObjectName(QStringLiteral("labPlayer2"));
    TKsmLabel* none = nullptr;
    column(none, labRest1, labRest2, nullptr, QString(), kRestW, kBlue, kNavy, kWhite, arial);
    labRest1->setObjectName(QStringLiteral("labRest1"));
    labRest2->setObjectName(QStringLiteral("labRest2"));
    column(labLegs, legs1, legs2, "Legs", QStringLiteral("LEGS"), kLegsW, kBlue, kNavy, kWhite, arial);
    legs1->setObjectName(QStringLiteral("legs1"));
    legs2->setObjectName(QStringLiteral("legs2"));
    column(labSets, sets1, sets2, "Sets", QStringLiteral("SETS"), kSetsW, kBlue, kNavy, kWhite, arial);
    sets1->setObjectName(QStringLiteral("sets1"));
    sets2->setObjectName(QStringLiteral("sets2"));
    // The markers have a light ground of their own: on a see-through board
    // the desktop behind shows only where a compositor runs, and elsewhere it
    // is black, which would swallow a black arrow drawn on nothing.
    arrow1 = NewLabel("arrow1", QString(), 0, kRow1Top, kMarkW, kRowH, kWhite, kLightGrey, kBlack, arial);
    arrow2 = NewLabel("arrow2", QString(), 0, kRow2Top, kMarkW, kRowH, kWhite, kLightGrey, kBlack, arial);
    for (TKsmLabel* a : {arrow1, arrow2}) {
        a->SetArrow(true);
        a->SetArrowdirection(TKsmLabel::adLeft);
        a->SetArrowColor(kBlack);
        a->hide();
    }
    QFont names(tahoma);
    names.setPixelSize(72);
    QFont rest(arial);
    rest.setPixelSize(80);
    for (TKsmLabel* l : {labPlayer1, labPlayer2}) {
        l->setFont(names);
        l->SetArrowside(TKsmLabel::apRight);
        l->SetArrowdirection(TKsmLabel::adLeft);
        // A name is a name: its "&" shows and marks no key.
        l->SetShowAccelChar(false);
        // A name still too long at the least size the fitting allows is cut
        // once at its end, clear of the marker, never under the points.
        l->SetEllipsType(TKsmLabel::etEndEllips);
        l->SetRightMargin(kMarkerRoom);
    }
    for (TKsmLabel* l : {labRest1, labRest2}) {
        l->setFont(rest);
        l->SetAlignment(Qt::AlignCenter);
    }
    for (TKsmLabel* l : {aveL, aveR}) l->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Captions stand in the middle of their rows; names from the left, clear
    // of the marker at their right end (FitNames).
    for (TKsmLabel* l : RowLabels()) l->SetVAlignment(TKsmLabel::vaCenter);
    for (TKsmLabel* l : {labPlayer1, labPlayer2}) l->SetAlignment(Qt::AlignLeft);
    // Names, points left, sets, legs and darts fit their fonts.
    for (TKsmLabel* l : {labPlayer1, labPlayer2, labRest1, labRest2, sets1, sets2, legs1, legs2, dartsL, dartsR})
        l->SetAutosizefont(true);
    // The board fits a new name and sizes an average by its length.
    connect(labPlayer1, &TKsmLabel::OnChange, this, [this] {
        if (!labPlayer1->Caption().isEmpty()) FloatLayout(1, 0);
    });
    connect(labPlayer2, &TKsmLabel::OnChange, this, [this] {
        if (!labPlayer2->Caption().isEmpty()) FloatLayout(2, 0);
    });
    connect(aveL, &TKsmLabel::OnChange, this, [this] { FloatLayout(7, FloatAverageKind(aveL->Caption())); });
    connect(aveR, &TKsmLabel::OnChange, this, [this] { FloatLayout(8, FloatAverageKind(aveR->Caption())); });
    LayoutForMode(m_mode);
}

TKsmLabel* TfrmFloat::NewLabel(const char* name, const QString& caption, int left, int top, int width, int height,
                               const QColor& from, const QColor& to, const QColor& text, const QString& family) {
    auto* l = new TKsmLabel(panMid);
    l->setObjectName(QString::fromLatin1(name));
    l->SetLoading(true);
    l->setGeometry(left, top, width, height);
    l->SetColor(from);
    l->SetColorTo(to);
    l->SetGradientType(TKsmLabel::gtFullVertical);
    l->SetBorder(true);
    l->SetFontColor(text);
    QFont f(family);
    f.setBold(true);
    f.setPixelSize(qMax(10, height / 2));
    l->setFont(f);
    l->SetAlignment(Qt::AlignCenter);
    l->SetCaption(caption);
    l->SetLoading(false);
    l->installEventFilter(this);
    return l;
}

QList<TKsmLabel*> TfrmFloat::RowLabels() const {
    return {aveL, aveR, dartsL, dartsR, labPlayer1, labPlayer2, labRest1, labRest2, legs1, legs2, sets1, sets2};
}

QList<TKsmLabel*> TfrmFloat::Column(TKsmLabel* header) const {
    if (header == labAve) return {labAve, aveL, aveR};
    if (header == labDarts) return {labDarts, dartsL, dartsR};
    if (header == labLegs) return {labLegs, legs1, legs2};
    return {};
}

void TfrmFloat::LayoutForMode(int mode) {
    const bool sets = mode == 1;
    for (TKsmLabel* l : Column(labLegs)) l->setVisible(sets);
    labSets->SetCaption(sets ? QStringLiteral("SETS") : QStringLiteral("LEGS"));
    const bool darts = !Hidden(ksm::setting::FloatHideDarts);
    const bool ave = !Hidden(ksm::setting::FloatHideAverage);
    for (TKsmLabel* l : Column(labDarts)) l->setVisible(darts);
    for (TKsmLabel* l : Column(labAve)) l->setVisible(ave);
    // From the right: markers, sets, legs, points left, names, darts, averages.
    int width = 2 + arrow1->width() + sets1->width() + 2 + labRest1->width() + labPlayer1->width() + 2;
    if (sets) width += legs1->width() + 2;
    if (darts) width += dartsL->width() + 2;
    if (ave) width += aveL->width() + 2;
    // A shown board grows and shrinks to the left: its right edge stays
    // where it was (at the screen's edge where the scoring window put it),
    // and never past the right edge of the screen's work area.
    const int right = x() + this->width();
    resize(width, height());
    if (isVisible()) {
        int left = right - width;
        if (const QScreen* s = screen()) {
            const QRect work = s->availableGeometry();
            left = std::min(left, work.x() + work.width() - width);
        }
        move(left, y());
    }
    panMid->setGeometry(0, 0, width, height());
    int x = width - 2 - arrow1->width();
    PlaceColumn({arrow1, arrow2}, x);
    x -= sets1->width();
    PlaceColumn({labSets, sets1, sets2}, x);
    if (sets) {
        x -= 2 + legs1->width();
        PlaceColumn(Column(labLegs), x);
    }
    x -= 2 + labRest1->width();
    PlaceColumn({labRest1, labRest2}, x);
    x -= labPlayer1->width();
    PlaceColumn({labBestOf, labPlayer1, labPlayer2}, x);
    if (darts) {
        x -= 2 + dartsL->width();
        PlaceColumn(Column(labDarts), x);
    }
    if (ave) {
        x -= 2 + aveL->width();
        PlaceColumn(Column(labAve), x);
    }
}

void TfrmFloat::dispatchMessage(ksm::WindowMessage& m) {
    if (m.msg != KM_FLOATLAYOUT) return;
    FloatLayout(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    m.handled = true;
}

void TfrmFloat::FloatLayout(int command, int value) {
    switch (command) {
    case 0:
        if (value == 0 && !m_widened) {
            // Leg play has no legs column: the names take its width.
            m_widened = true;
            for (TKsmLabel* l : {labPlayer1, labPlayer2, labBestOf}) l->resize(l->width() + legs1->width(), l->height());
        }
        m_mode = value == 1 ? 1 : 0;
        panMid->setProperty("Tag", m_mode);
        LayoutForMode(m_mode);
        break;
    case 1:
    case 2:
        (command == 1 ? labPlayer1 : labPlayer2)->AutoFit(false);
        FitNames();
        break;
    case 3:
    case 4: {
        const int size = FloatAverageFontSize(aveL->width(), command);
        if (aveL->font().pixelSize() == size && aveR->font().pixelSize() == size) break;
        SetAverageFont(aveL, command);
        SetAverageFont(aveR, command);
        break;
    }
    case 5: ToggleColumn(labAve, ksm::setting::FloatHideAverage); break;
    case 6: ToggleColumn(labDarts, ksm::setting::FloatHideDarts); break;
    case 7: SetAverageFont(aveL, value); break;
    case 8: SetAverageFont(aveR, value); break;
    default: break;
    }
}

void TfrmFloat::SetAverageFont(TKsmLabel* label, int kind) {
    const int size = FloatAverageFontSize(label->width(), kind);
    if (size <= 0 || label->font().pixelSize() == size) return;
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
}

void TfrmFloat::ToggleColumn(TKsmLabel*, const ksm::setting::Flag& hidden) {
    hidden.write(!Hidden(hidden));
    LayoutForMode(m_mode);
}

void TfrmFloat::FitLabels() {
    for (TKsmLabel* l : {labPlayer1, labPlayer2, labRest1, labRest2, sets1, sets2, legs1, legs2}) l->AutoFit(false);
    FitNames();
    FitHeights();
}

void TfrmFloat::FitNames() {
    // Either name may carry the marker: both keep clear of it. A name too
    // long for the room shrinks on, but no further than the label's own
    // fitting may take the design size; it then starts at the left edge and
    // is cut with "…" before the marker's room (the label's right margin).
    const int least = LeastNamePixels();
    for (TKsmLabel* l : {labPlayer1, labPlayer2}) {
        const int room = l->width() - kMarkerRoom - kNameEdge;
        QFont f = l->font();
        while (!l->Caption().isEmpty() && QFontMetrics(f).horizontalAdvance(l->Caption()) > room) {
            const int size = static_cast<int>(PixelSize(f) * 0.95);
            if (size < least) break;
            f.setPixelSize(size);
        }
        if (f != l->font()) l->setFont(f);
        l->SetIndent(qMax(kNameEdge, kNameEdge + (room - l->CaptionWidth()) / 2));
    }
}

void TfrmFloat::FitHeights() {
    for (TKsmLabel* l : RowLabels()) {
        const int border = (l->Borderwidth() + 2) / 2;
        QFont f = l->font();
        while (!InkFitsHeight(f, l->height(), border) && PixelSize(f) > 6)
            f.setPixelSize(static_cast<int>(PixelSize(f) * 0.95));
        if (f != l->font()) l->setFont(f);
    }
}

void TfrmFloat::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    panMid->resize(size());
    FitLabels();
}

void TfrmFloat::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FitLabels();
}

void TfrmFloat::StartMove() {
    // The window manager moves the board (and snaps it to the screen edges
    // where it does that).
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

bool TfrmFloat::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        StartMove();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TfrmFloat::mousePressEvent(QMouseEvent* e) {
    StartMove();
    QWidget::mousePressEvent(e);
}

void TfrmFloat::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfrmFloat::closeEvent(QCloseEvent* e) {
    if (!m_closing) {
        m_closing = true;
        // The owner forgets this board (and only this one) when it gets this.
        ksm::PostMessage(m_owner, KM_FLOATCOMMAND, handle(), 1);
    }
    QWidget::closeEvent(e);
}
