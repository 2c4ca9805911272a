/*
 * Finds texts a window paints badly: shortened, cut by a clip, running past their cell or control,
 * or too faint on a button. PaintedTexts renders one control into a RecordingDevice, whose engine
 * draws nothing and notes each text in that control's own coordinates. PaintFaults does so for the
 * window and each shown control below it, then weighs the ink against the clip, the cell and the
 * control, letting through what scroll bars can bring into sight. ContrastFaults takes the
 * recorded pen but reads the background from a real grab of the button, since the recorder keeps
 * no pixels. Both return one message per fault, so an empty list means none was found.
 */
#include "WalkPaint.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTransform>
#include <QWidget>
#include <cmath>

namespace {

// Paints nothing; keeps each text with its ink, clip and pen.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand over transforms, clips and texts as they are,
    // instead of emulating some of them with other drawing calls.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // A false here would leave the QPainter inactive, and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags f = state.state();
        // The transform has to be taken over before the clips below, because Clip maps its
        // rectangle through m_transform.
        if (f & DirtyTransform) m_transform = state.transform();
        if (f & DirtyPen) m_pen = state.pen().color();
        // Read before the clip itself, so that a NoClip operation handled below can still switch
        // the clip off.
        if (f & DirtyClipEnabled) m_clipOn = state.isClipEnabled();
        // A region or path of any shape is kept as its bounding rectangle.
        if (f & DirtyClipRegion) Clip(state.clipOperation(), QRectF(state.clipRegion().boundingRect()));
        if (f & DirtyClipPath) Clip(state.clipOperation(), state.clipPath().boundingRect());
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.trimmed().isEmpty()) return;
        // tightBoundingRect measures from the baseline origin, and p is that origin, so the
        // translation puts the ink where the text is drawn. The tight rectangle covers the glyphs
        // alone, without the font's empty ascent or line spacing, so blank space cut off is no
        // fault.
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(text).translated(p);
        // Ink and clip are both stored in device coordinates and can be compared directly. A null
        // clip stands for a text painted with clipping off.
        m_texts.append({text, m_transform.mapRect(ink), m_clipOn ? m_clip : QRectF(), m_pen});
    }

    // Shapes and pictures are not looked at.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    QList<PaintedText> m_texts;

private:
    void Clip(Qt::ClipOperation op, const QRectF& local) {
        // Mapped once, with the transform in force when the clip is set; later transform changes
        // do not move it.
        const QRectF r = m_transform.mapRect(local);
        // Intersecting narrows the kept clip: 0 to 100 with 50 to 150 leaves 50 to 100. With no
        // clip kept yet, the new rectangle is taken as it is.
        if (op == Qt::NoClip) m_clip = QRectF();
        else if (op == Qt::IntersectClip && !m_clip.isNull()) m_clip &= r;
        else m_clip = r;
        if (op == Qt::NoClip) m_clipOn = false;
    }

    QTransform m_transform;
    QColor m_pen;
    QRectF m_clip;
    bool m_clipOn = false;
};

// A device of the control's size at 96 dpi and pixel ratio 1, so one recorded unit is one pixel of
// the control. It owns the engine, so the texts must be copied out before the device goes.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QSize& size) : m_size(size) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // 25.4 mm to the inch at 96 dpi, in whole numbers: 960 pixels give 254 mm. It has to agree
        // with the dpi values below.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const and yet must return an engine that can be written to.
    mutable RecordingEngine m_engine;
};

QString Name(const QWidget* c) {
    QString out = QString::fromLatin1(c->metaObject()->className());
    if (!c->objectName().isEmpty()) out += QLatin1Char(' ') + c->objectName();
    return out;
}

// The control that paints into `c`: a scroll area for its viewport.
const QWidget* Painter(const QWidget* c) {
    const auto* area = c->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(c->parentWidget()) : nullptr;
    return area && area->viewport() == c ? area : c;
}

// Where a text lies: the control, and in an item view its cell or section.
QString Place(const QWidget* c, const QRectF& ink) {
    const QWidget* owner = Painter(c);
    QString out = Name(owner);
    // Where the text starts (a text running on past its cell is the
    // cell's), else its middle (a centred text wider than its cell).
    const QPoint points[] = {QPoint(int(ink.left()) + 1, int(ink.center().y())), ink.center().toPoint()};
    // The second point is tried only when the first hits no cell or section. If both miss, or the
    // owner is no item view, the control's name stands alone.
    for (const QPoint& at : points) {
        if (const auto* header = qobject_cast<const QHeaderView*>(owner)) {
            const int section = header->logicalIndexAt(at);
            if (section < 0) continue;
            out += QStringLiteral(" section %1").arg(section);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(owner)) {
            const QModelIndex index = view->indexAt(at);
            if (!index.isValid()) continue;
            out += QStringLiteral(" cell (row %1, column %2)").arg(index.row()).arg(index.column());
        }
        break;
    }
    return out;
}

QString RectText(const QRectF& r) {
    // Rounds outwards to whole pixels, so the printed rectangle holds all the ink: 10 x 5 at (1.5,
    // 2.2) is printed as (1,2 11x6).
    const QRect i = r.toAlignedRect();
    return QStringLiteral("(%1,%2 %3x%4)").arg(i.x()).arg(i.y()).arg(i.width()).arg(i.height());
}

// Editors scroll a text longer than their box: that is not a cut.
bool IsEditor(const QWidget* c) {
    // Walks up through the parents, so the line edit inside a spin box or an editable combo box
    // counts too. The walk stops at the window, which is not tested itself. A combo box that is
    // not editable stays subject to the checks.
    for (const QWidget* p = c; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p))
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(p); combo && combo->isEditable()) return true;
    }
    return false;
}

// A scroll area's viewport shows part of what it paints: rows below and
// columns to the right are out of sight, not cut.
bool IsViewport(const QWidget* c) {
    const auto* area = c->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(c->parentWidget()) : nullptr;
    return area && area->viewport() == c;
}

// Whether a scroll bar brings the span [low, high] of a viewport `size`
// long whole into sight: per pixel, as far as the bar goes; per item, the
// bar left to move that way brings the item in.
bool BarReaches(const QScrollBar* bar, Qt::ScrollBarPolicy policy, bool perItem, double low, double high, int size) {
    constexpr double kSlack = 1.0;
    // A span already in sight needs no bar, so this comes before the policy is looked at.
    if (low >= -kSlack && high <= size + kSlack) return true;
    // A span longer than the viewport can never be whole in sight, however far the bar goes.
    if (policy == Qt::ScrollBarAlwaysOff || high - low > size + kSlack) return false;
    const int back = bar->value() - bar->minimum(), on = bar->maximum() - bar->value();
    // The bar counts items here, not pixels, so its travel cannot be compared with the span; any
    // step left in the needed direction is enough.
    if (perItem) return (low < 0 ? back > 0 : true) && (high > size ? on > 0 : true);
    // For a viewport of 200 and a span of 230 to 260, a bar with 80 left to go reaches it (260 <=
    // 281), one with 40 left does not (260 <= 241 fails).
    return low >= -back - kSlack && high <= size + on + kSlack;
}

// A text that the viewport's edge cuts while the scroll area's bars bring
// it whole into sight: out of sight in part, as a row below is, not cut.
bool ScrollsIntoSight(const QWidget* viewport, const QRectF& ink) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    if (!area || area->viewport() != viewport) return false;
    const auto* view = qobject_cast<const QAbstractItemView*>(area);
    const bool itemsAcross = view && view->horizontalScrollMode() == QAbstractItemView::ScrollPerItem;
    const bool itemsDown = view && view->verticalScrollMode() == QAbstractItemView::ScrollPerItem;
    // Both directions must succeed: a text the vertical bar can reach is still cut if its width
    // cannot be brought into sight.
    return BarReaches(area->horizontalScrollBar(), area->horizontalScrollBarPolicy(), itemsAcross, ink.left(),
                      ink.right(), viewport->width()) &&
           BarReaches(area->verticalScrollBar(), area->verticalScrollBarPolicy(), itemsDown, ink.top(), ink.bottom(),
                      viewport->height());
}

bool Outside(const QRectF& ink, const QRectF& room) {
    constexpr double kSlack = 1.0;  // antialiasing and rounding
    return ink.left() < room.left() - kSlack || ink.right() > room.right() + kSlack ||
           ink.top() < room.top() - kSlack || ink.bottom() > room.bottom() + kSlack;
}

// The cell or header section of an item view in which a text starts, in
// the viewport's coordinates; empty where it starts in none.
QRectF CellOf(const QWidget* viewport, const QRectF& ink) {
    const QWidget* owner = Painter(viewport);
    // One pixel inside the left edge of the ink, so that a text starting on the border between two
    // cells is counted to the right-hand one.
    const QPoint start(int(ink.left()) + 1, int(ink.center().y()));
    if (const auto* header = qobject_cast<const QHeaderView*>(owner)) {
        const int section = header->logicalIndexAt(header->orientation() == Qt::Horizontal ? start.x() : start.y());
        if (section < 0) return {};
        const int at = header->sectionViewportPosition(section), size = header->sectionSize(section);
        return header->orientation() == Qt::Horizontal ? QRectF(at, 0, size, header->height())
                                                       : QRectF(0, at, header->width(), size);
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(owner)) {
        const QModelIndex index = view->indexAt(start);
        if (!index.isValid()) return {};
        // A cell spanning several columns is as wide as its span.
        QRect cell = view->visualRect(index);
        if (const auto* table = qobject_cast<const QTableView*>(view)) {
            const int span = table->columnSpan(index.row(), index.column());
            for (int c = 1; c < span; ++c) cell |= view->visualRect(index.siblingAtColumn(index.column() + c));
        }
        return QRectF(cell);
    }
    return {};
}

// The text lies whole within its cell (of a view's viewport): whatever cut
// it is the viewport's edge.
bool WithinItsCell(const QWidget* viewport, const QRectF& ink) {
    const QRectF cell = CellOf(viewport, ink);
    // Without a cell the answer is no, so PaintFaults then treats the clip as a real cut.
    return !cell.isNull() && !Outside(ink, cell);
}

// Windows of their own below w are left out, as are hidden and empty controls, which show no text
// to judge.
bool Checked(const QWidget* c, const QWidget* w) {
    return !c->isWindow() && c->isVisibleTo(w) && !c->size().isEmpty() && c->isVisible();
}

// The colour most of the control's pixels have: its face.
QColor FaceColour(QWidget* c) {
    // A fixed 32-bit format lets the loop read each scan line as QRgb values.
    const QImage img = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> count;
    QHash<QRgb, qint64> r, g, b;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            // Keeps the top four bits of each channel, so near shades share a bucket: 0xF3 and
            // 0xF8 both go to 0xF0, while 0xEF goes to 0xE0. A slight gradient is thus less likely
            // to split the face into many small counts.
            const QRgb key = qRgb(qRed(px) & 0xF0, qGreen(px) & 0xF0, qBlue(px) & 0xF0);
            ++count[key];
            r[key] += qRed(px);
            g[key] += qGreen(px);
            b[key] += qBlue(px);
        }
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    // An image without pixels leaves most at -1; the invalid colour tells ContrastFaults to pass
    // over the button, and the divisions below are never by zero.
    if (most <= 0) return {};
    // The average of the bucket's real pixels, not its rounded key: equal numbers of 0xF0 and 0xF2
    // give 0xF1.
    return QColor(int(r[best] / most), int(g[best] / most), int(b[best] / most));
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
// weights add up to 1, so black gives 0 and white 1.
double Luminance(const QColor& c) {
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

} // namespace

// The WCAG contrast ratio; the order of the colours does not matter. It runs from 1 for equal
// colours to 21 for black on white (1.05 / 0.05), and the added 0.05 keeps the divisor above zero.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<PaintedText> PaintedTexts(QWidget* control) {
    RecordingDevice device(control->size());
    // The empty flags leave out DrawChildren, so only the control's own texts are recorded.
    // PaintFaults visits the children one by one, and each text is charged to the control that
    // paints it.
    control->render(&device, QPoint(), QRegion(control->rect()), QWidget::RenderFlags());
    return device.engine().m_texts;
}

QStringList PaintFaults(QWidget* w) {
    QStringList out;
    QList<QWidget*> controls = w->findChildren<QWidget*>();
    controls.prepend(w);
    for (QWidget* c : controls) {
        // The window itself is let through here, because Checked refuses anything that is a
        // window.
        if (c != w && !Checked(c, w)) continue;
        if (IsEditor(c)) continue;
        const bool viewport = IsViewport(c);
        const QRectF own(QPointF(0, 0), QSizeF(c->size()));
        for (const PaintedText& t : PaintedTexts(c)) {
            // The tests form one chain, so a text gives at most one message, the first that fits.
            // Any painted text holding the ellipsis character counts as shortened. After that come
            // the clip, the right edge of the cell (viewports only) and the control's own
            // rectangle (other controls, but not the window itself). A text cut by its clip is let
            // through only if it fits its cell and the scroll bars can show it whole.
            if (t.text.contains(QChar(0x2026)))
                out << QStringLiteral("%1 shows \"%2\" shortened at %3").arg(Place(c, t.ink), t.text, RectText(t.ink));
            else if (!t.clip.isNull() && Outside(t.ink, t.clip) &&
                     !(viewport && WithinItsCell(c, t.ink) && ScrollsIntoSight(c, t.ink)))
                out << QStringLiteral("%1 cuts \"%2\": its ink %3 runs past its cell %4")
                           .arg(Place(c, t.ink), t.text, RectText(t.ink), RectText(t.clip));
            else if (const QRectF cell = viewport ? CellOf(c, t.ink) : QRectF();
                     !cell.isNull() && t.ink.right() > cell.right() + 1.0)
                out << QStringLiteral("%1 draws \"%2\" past its cell: its ink %3, the cell %4")
                           .arg(Place(c, t.ink), t.text, RectText(t.ink), RectText(cell));
            else if (!viewport && c != w && Outside(t.ink, own))
                out << QStringLiteral("%1 draws \"%2\" at %3, outside itself %4")
                           .arg(Place(c, t.ink), t.text, RectText(t.ink), RectText(own));
        }
    }
    return out;
}

QStringList ContrastFaults(QWidget* w) {
    QStringList out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // Disabled buttons are passed over, so their greyed captions are not held to the contrast
        // limit.
        if (!Checked(b, w) || !b->isEnabled() || b->text().isEmpty()) continue;
        QColor pen;
        // If a button paints several texts, the pen of the last one counts. A button that paints
        // none leaves the pen invalid and is skipped.
        for (const PaintedText& t : PaintedTexts(b))
            if (!t.text.trimmed().isEmpty()) pen = t.pen;
        if (!pen.isValid()) continue;
        const QColor face = FaceColour(b);
        if (!face.isValid()) continue;
        const double ratio = ContrastRatio(pen, face);
        // For example, #808080 on #C0C0C0 has luminances of about 0.216 and 0.527, a ratio of
        // about 2.2, and is reported.
        if (ratio < 3.0)
            out << QStringLiteral("%1 \"%2\" is hard to read: %3 on %4, contrast %5")
                       .arg(Name(b), b->text(), pen.name(), face.name())
                       .arg(ratio, 0, 'f', 1);
    }
    return out;
}
