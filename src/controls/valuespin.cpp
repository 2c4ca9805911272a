/*
 * Implements a one-line number box with a spin button at its edge, and the two buttons it can
 * carry: a square one split by its diagonal and a standard up-down pair. Both buttons only emit
 * click signals; the edit turns these, and the arrow keys, into a step that reads the number from
 * the text, adds the increment, limits the result and writes it back. The text is the only store
 * of the value, so a change of type or decimals reads it and writes it again. Click handlers may
 * destroy the sender, so the buttons check that they still exist before touching their own state.
 */
#include "controls/valuespin.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace {

// The built-in arrows: 6 by 6, black on white (white is transparent).
QPixmap ArrowGlyph(bool up) {
    static const char* const rows[6] = {"......", "..##..", ".####.", "######", "......", "......"};
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (rows[y][x] == '#') img.setPixel(x, up ? y : 5 - y, qRgb(0, 0, 0));
    return QPixmap::fromImage(img);
}

// The glyph with its white pixels left out; disabled glyphs are greyed.
QImage GlyphImage(const QPixmap& glyph, bool enabled, const QPalette& pal) {
    // Format_ARGB32 is needed for its alpha channel: writing 0 below makes a pixel fully
    // transparent, which an RGB32 glyph could not hold.
    QImage img = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb grey = pal.color(QPalette::Disabled, QPalette::WindowText).rgb();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // The mask drops the alpha byte, so white of any opacity counts as background. This
            // test comes first so that a disabled glyph does not get its white pixels greyed into
            // a solid block.
            if ((p & 0xFFFFFF) == 0xFFFFFF)
                img.setPixel(x, y, 0);
            else if (!enabled && qAlpha(p) != 0)
                img.setPixel(x, y, grey);
        }
    return img;
}

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;

} // namespace

// ---- TValueSpin --------------------------------------------------------------

TValueSpin::TValueSpin(QWidget* parent) : QWidget(parent), m_upGlyph(ArrowGlyph(true)), m_downGlyph(ArrowGlyph(false)) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    resize(20, 20);
}

// The cached button images contain the glyphs, so a new glyph has to mark them invalid as well as
// ask for a repaint.
void TValueSpin::setUpGlyph(const QPixmap& glyph) {
    m_upGlyph = glyph.isNull() ? ArrowGlyph(true) : glyph.copy();
    m_invalid = true;
    update();
}

void TValueSpin::setDownGlyph(const QPixmap& glyph) {
    m_downGlyph = glyph.isNull() ? ArrowGlyph(false) : glyph.copy();
    m_invalid = true;
    update();
}

// The diagonal at x lies at y = h - (h / w) * x. On a 20 by 20 button the point (15, 10) is
// compared with 20 - 15 = 5 and falls in the lower half; a point exactly on the line counts as
// upper. The width test avoids a division by zero.
TValueSpin::THalf TValueSpin::HalfAt(QPointF p) const {
    const double w = width(), h = height();
    if (w <= 0) return hUpper;
    return p.y() > h - (h / w) * p.x() ? hLower : hUpper;
}

void TValueSpin::SetPressed(THalf h) {
    if (h == m_pressed) return;
    m_pressed = h;
    update();
}

// Emits the signal of the half now shown pressed, and nothing for hNone. The handler may delete
// this button, so no member may be used after the emit until the QPointer has been checked.
void TValueSpin::FireClick() {
    const QPointer<TValueSpin> self(this);
    if (m_pressed == hUpper)
        emit OnTopClick(this);
    else if (m_pressed == hLower)
        emit OnBottomClick(this);
    if (!self) return;
    // A handler that showed a dialog took the mouse: the repeat ends.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) SetPressed(hNone);
}

void TValueSpin::TimerTick() {
    // The timer starts with the long first delay and each tick sets the short one, so clicks come
    // at 0, 400, 500, 600 ms and so on. It keeps running while the pointer is off the pressed
    // half; those ticks fire nothing, and the repeat resumes when the pointer returns.
    m_timer->setInterval(kRepeatMs);
    if (m_pressed != hNone && m_held) FireClick();
}

void TValueSpin::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The button itself never takes the focus, so it hands it to the linked control before any
    // click is sent. Controls that cannot be reached by Tab, or are disabled or hidden, are left
    // alone.
    QWidget* fc = m_focusControl;
    if (fc && (fc->focusPolicy() & Qt::TabFocus) && fc->isEnabled() && fc->isVisible() && !fc->hasFocus())
        fc->setFocus(Qt::MouseFocusReason);
    // Held before the first click: a handler that takes the mouse releases it.
    m_held = true;
    if (m_pressed == hNone) {
        m_downHalf = HalfAt(e->position());
        SetPressed(m_downHalf);
        if (!m_timer) {
            m_timer = new QTimer(this);
            m_timer->setTimerType(Qt::PreciseTimer);
            connect(m_timer, &QTimer::timeout, this, &TValueSpin::TimerTick);
        }
        // Starting with an explicit interval is required, because the ticks of an earlier press
        // left the timer at the short one.
        m_timer->start(kFirstRepeatMs);
        // The first click is sent on the press, not on the release. It must stay the last
        // statement, as the handler may have destroyed the button.
        FireClick();
    }
}

// Only the half where the mouse went down can be shown pressed. Sliding onto the other half or off
// the button shows hNone, which pauses the repeat without ending the hold.
void TValueSpin::mouseMoveEvent(QMouseEvent* e) {
    if (!m_held) return;
    THalf shown = hNone;
    if (rect().contains(e->position().toPoint())) {
        const THalf h = HalfAt(e->position());
        if (h == m_downHalf) shown = h;
    }
    SetPressed(shown);
}

void TValueSpin::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_held) return;
    m_held = false;
    if (m_timer) m_timer->stop();
    if (rect().contains(e->position().toPoint())) {
        m_downHalf = hNone;
        SetPressed(hNone);
    }
}

void TValueSpin::changeEvent(QEvent* e) {
    // Colours and the greyed glyphs are baked into the cached images, so both events make them
    // stale.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) {
        m_invalid = true;
        update();
    }
    QWidget::changeEvent(e);
}

void TValueSpin::paintEvent(QPaintEvent*) {
    // A button disabled during a press drops the hold at its next paint, after which TimerTick()
    // sends no more clicks.
    if (!isEnabled()) m_held = false;
    // The three images are always built together, so the size of the first stands for all of them.
    if (m_invalid || m_images[0].size() != size()) BuildImages();
    QPainter p(this);
    // THalf doubles as the array index: hNone is 0, hUpper 1 and hLower 2.
    p.drawImage(0, 0, m_images[m_pressed]);
}

void TValueSpin::BuildImages() {
    for (THalf h : {hNone, hUpper, hLower}) m_images[h] = BuildImage(h);
    m_invalid = false;
}

QImage TValueSpin::BuildImage(THalf pressed) const {
    const int w = width(), h = height();
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    // A widget with no width or height gives a null image, which cannot be painted on.
    if (img.isNull()) return img;
    const QPalette& pal = palette();
    const QColor light = pal.color(QPalette::Light), shadow = pal.color(QPalette::Dark);
    img.fill(pal.color(QPalette::Button));
    QPainter p(&img);
    auto line = [&p](const QColor& c, int x1, int y1, int x2, int y2) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    // Upper half: lit along its top and left edges, shaded along the diagonal.
    const QColor upLit = pressed == hUpper ? shadow : light, upShade = pressed == hUpper ? light : shadow;
    line(upLit, 1, 1, w - 3, 1);
    line(upLit, 1, 1, 1, h - 3);
    line(upShade, 2, h - 3, w - 3, 2);
    // Lower half: lit along the diagonal, shaded along its bottom and right edges.
    const QColor lowLit = pressed == hLower ? shadow : light, lowShade = pressed == hLower ? light : shadow;
    line(lowLit, 2, h - 2, w - 2, 2);
    line(lowShade, 2, h - 2, w - 2, h - 2);
    line(lowShade, w - 2, 2, w - 2, h - 2);
    // On a 20 by 20 button the frame diagonal covers the points with x + y = 19 and the line
    // beside it those with 20; this adds a second dark line at 21, so the pressed half looks
    // sunken.
    if (pressed == hLower) line(shadow, 3, h - 2, w - 2, 3);
    // Frame and diagonal.
    const QColor frame = pal.color(QPalette::Shadow);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past its given size, hence w - 1 and
    // h - 1 to stay inside the image.
    p.drawRect(0, 0, w - 1, h - 1);
    line(frame, 0, h - 1, w - 1, 0);
    // Glyphs: the up arrow about a quarter in, the down arrow three quarters in.
    const bool on = isEnabled();
    const QImage up = GlyphImage(m_upGlyph, on, pal), down = GlyphImage(m_downGlyph, on, pal);
    // With a 6 by 6 glyph on a 20 by 20 button the up arrow starts at 5 - 3 + 1 = 3, and at 4 when
    // pressed. The down arrow starts at 15 - 3 - 1 = 11 in either state.
    const int shift = pressed == hUpper ? 2 : 1;
    p.drawImage(w / 4 - up.width() / 2 + shift, h / 4 - up.height() / 2 + shift, up);
    p.drawImage(3 * w / 4 - down.width() / 2 - 1, 3 * h / 4 - down.height() / 2 - 1, down);
    return img;
}

// ---- TTheUpDown --------------------------------------------------------------

TTheUpDown::TTheUpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    auto make = [this](Qt::ArrowType arrow, int delta) {
        auto* b = new QToolButton(this);
        b->setArrowType(arrow);
        // Auto-repeat makes a held arrow emit clicked again and again, so each repeat goes through
        // ChangePosition() like a fresh press.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, delta] { ChangePosition(delta); });
        return b;
    };
    m_up = make(Qt::UpArrow, 1);
    m_down = make(Qt::DownArrow, -1);
    setFixedWidth(ButtonWidth(this));
}

int TTheUpDown::ButtonWidth(const QWidget* w) {
    return qMin(w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w), 15);
}

// From rest at 0 a delta of 1 gives position 1 and btNext, a delta of -1 gives btPrev. The
// position returns to 0 only after the handler is done, and m_busy discards arrow presses that
// arrive meanwhile, for example while the handler runs a dialog.
void TTheUpDown::ChangePosition(int delta) {
    if (m_busy) return;
    m_position = qBound(-1, m_position + delta, 1);
    if (m_position == 0) return;
    m_busy = true;
    const QPointer<TTheUpDown> self(this);
    emit OnClick(this, m_position > 0 ? btNext : btPrev);
    if (!self) return;
    m_position = 0;
    m_busy = false;
}

void TTheUpDown::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 23 gives 11 and 12.
    m_down->setGeometry(0, half, width(), height() - half);
}

// ---- TValueSpinEdit ----------------------------------------------------------

TValueSpinEdit::TValueSpinEdit(QWidget* parent) : TKsmCustomEdit(parent) {
    setText(QStringLiteral("0"));
    RebuildButton();
    setMinimumHeight(MinHeight());
}

void TValueSpinEdit::setArrowKeys(bool on) {
    m_arrowKeys = on;
    LayoutButton();
}

void TValueSpinEdit::setButtonKind(TSpinButtonKind k) {
    if (k == m_buttonKind) return;
    m_buttonKind = k;
    RebuildButton();
}

void TValueSpinEdit::setDecimal(int d) {
    d = qBound(0, d, 255);
    if (d == m_decimal) return;
    m_decimal = d;
    // Reads the number back from the text and shows it with the new count of digits. Digits cut
    // off by a smaller count are gone and do not return when the count is raised.
    setValue(Value());
}

void TValueSpinEdit::NormalizeIncrement() {
    if (m_valueType == vtFloat) return;
    m_increment = ksm::RoundHalfEven(m_increment);
    if (m_increment == 0.0) m_increment = 1.0;
}

void TValueSpinEdit::setIncrement(double x) {
    m_increment = x;
    // A fraction that rounds to 0 would never move an integer value.
    NormalizeIncrement();
}

void TValueSpinEdit::setValueType(TValueType t) {
    if (t == m_valueType) return;
    m_valueType = t;
    // The type is already changed here, so the present text is parsed by the rules of the new type
    // and rewritten in its form. The increment follows, since a fraction kept from vtFloat has no
    // use in a whole-number type.
    setValue(Value());
    NormalizeIncrement();
}

double TValueSpinEdit::Value() const {
    const QString t = text();
    if (m_valueType == vtFloat) {
        double v = 0.0;
        return ksm::TextToFloat(t, &v) ? v : m_min;
    }
    bool whole = false;
    // The $ prefix marks the text as hexadecimal for the parser, so the box itself shows bare
    // digits.
    const int v = ksm::ValInt(m_valueType == vtHex ? QLatin1Char('$') + t : t, &whole);
    return whole ? v : ksm::TruncToInt(m_min);
}

// Equal bounds switch the limit off, which is also the initial state with both at 0. With bounds 0
// and 10, 12 becomes 10 and -3 becomes 0.
double TValueSpinEdit::Limited(double x) const {
    if (m_min == m_max) return x;
    if (x < m_min) return m_min;
    if (x > m_max) return m_max;
    return x;
}

void TValueSpinEdit::setValue(double x) {
    // NaN has to be replaced before the limits are applied: it compares false with both bounds and
    // would pass through unchanged.
    x = Limited(std::isfinite(x) ? x : 0.0);
    switch (m_valueType) {
    case vtFloat: setText(ksm::FloatToStrFixed(x, m_decimal)); break;
    case vtHex: setText(ksm::RoundedHexText(x)); break;
    case vtInteger: setText(ksm::RoundedDecText(x)); break;
    }
}

// The result tells whether the step was permitted, not whether the value moved, so at a bound the
// click signals still fire. Modification and Change() depend on the text: a rewrite that only
// alters the case of hex letters does not count.
bool TValueSpinEdit::Step(double delta) {
    if (isReadOnly()) {
        Beep();
        return false;
    }
    const QString old = text();
    m_stepping = true;
    setValue(Value() + delta);
    // Must be cleared before the call of Change() below, which does nothing while the flag is set.
    // Together they give at most one notification for a step.
    m_stepping = false;
    if (text().compare(old, Qt::CaseInsensitive) != 0) {
        setModified(true);
        Change();
    }
    return true;
}

void TValueSpinEdit::StepUp() {
    if (Step(m_increment)) emit OnTopClick(this);
}

void TValueSpinEdit::StepDown() {
    if (Step(-m_increment)) emit OnBottomClick(this);
}

void TValueSpinEdit::Change() {
    if (!m_stepping) TKsmCustomEdit::Change();
}

bool TValueSpinEdit::CharAllowed(QChar Key) const {
    const char16_t k = Key.unicode();
    // Control characters pass, except that backspace (8) is refused while the editor is disabled,
    // because it edits the text.
    if (k < 32) return m_editorEnabled || k != 8;
    if (!m_editorEnabled) return false;
    // Signs are accepted anywhere, since an exponent may carry one too; whether the whole text is
    // a number is decided only when Value() reads it.
    if (k == u'+' || k == u'-' || (k >= u'0' && k <= u'9')) return true;
    if (m_valueType == vtFloat) {
        const QChar sep = ksm::DecimalSeparator();
        // The test looks at the whole text, selected part included, so a second separator is
        // refused even where it would replace the first.
        if (Key == sep) return !text().contains(sep);
        if (k == u'E' || k == u'e') return !text().toUpper().contains(QLatin1Char('E'));
    }
    if (m_valueType == vtHex) return (k >= u'A' && k <= u'F') || (k >= u'a' && k <= u'f');
    return false;
}

bool TValueSpinEdit::KeyDown(QKeyEvent* e) {
    if (m_arrowKeys && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        if (e->key() == Qt::Key_Up)
            StepUp();
        else
            StepDown();
        // The key counts as handled even if the step was refused for a read-only box.
        return true;
    }
    if (!EditAllowed() && (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut))) return true;
    // Deleting is editing too.
    if (!m_editorEnabled && (e->key() == Qt::Key_Delete || e->matches(QKeySequence::DeleteEndOfWord) ||
                             e->matches(QKeySequence::DeleteEndOfLine) || e->matches(QKeySequence::DeleteCompleteLine))) {
        Beep();
        return true;
    }
    return false;
}

bool TValueSpinEdit::KeyPress(QChar& Key) {
    if (CharAllowed(Key)) return false;
    // A refused character is cleared for the caller as well as reported by the result.
    Key = QChar();
    Beep();
    return true;
}

// Typed text is not limited until the focus leaves. With bounds 0 and 10, 12 turns into 10 here,
// while a value within the bounds keeps its text exactly as typed.
void TValueSpinEdit::DoExit() {
    const double v = Value();
    if (Limited(v) != v) setValue(v);
}

// Which entries are enabled is settled at this moment from the selection, undo state and
// clipboard, so the menu should be built just before it is shown. A read-only box gets only copy
// and select all.
QMenu* TValueSpinEdit::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const bool edit = EditAllowed();
    auto add = [this, menu](const char* name, const QString& caption, bool enabled, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    if (!isReadOnly()) {
        add("edit-undo", tr("&Undo"), edit && isUndoAvailable(), [this] { undo(); });
        add("edit-redo", tr("&Redo"), edit && isRedoAvailable(), [this] { redo(); });
        menu->addSeparator();
        add("edit-cut", tr("Cu&t"), edit && hasSelectedText(), [this] { cut(); });
    }
    add("edit-copy", tr("&Copy"), hasSelectedText(), [this] { copy(); });
    if (!isReadOnly()) {
        const bool clip = QGuiApplication::clipboard() && !QGuiApplication::clipboard()->text().isEmpty();
        add("edit-paste", tr("&Paste"), edit && clip, [this] { paste(); });
        add("edit-delete", tr("Delete"), edit && hasSelectedText(), [this] { del(); });
    }
    menu->addSeparator();
    add("select-all", tr("Select All"), !text().isEmpty(), [this] { selectAll(); });
    return menu;
}

void TValueSpinEdit::contextMenuEvent(QContextMenuEvent* e) {
    // exec() runs its own event loop, in which the edit may be destroyed along with the menu, its
    // child. The QPointer is then null and the delete does nothing.
    QPointer<QMenu> menu = CreateContextMenu();
    menu->exec(e->globalPos());
    delete menu;
}

void TValueSpinEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the selection on X11.
    if (e->button() == Qt::MiddleButton && !EditAllowed()) {
        e->accept();
        return;
    }
    TKsmCustomEdit::mouseReleaseEvent(e);
}

void TValueSpinEdit::RebuildButton() {
    for (QWidget* old : {static_cast<QWidget*>(m_spin), static_cast<QWidget*>(m_upDown)}) {
        if (!old) continue;
        // Deletion is delayed until control returns to the event loop, so the old button is cut
        // off and hidden now to keep it from stepping the value meanwhile.
        old->disconnect(this);
        old->hide();
        old->deleteLater();  // it may be the sender of the click that got us here
    }
    m_spin = nullptr;
    m_upDown = nullptr;
    if (m_buttonKind == bkStandard) {
        m_upDown = new TTheUpDown(this);
        connect(m_upDown, &TTheUpDown::OnClick, this, [this](QObject*, TUDBtnType b) {
            // The up-down has no focus control of its own, so the edit takes the focus here before
            // stepping.
            if ((focusPolicy() & Qt::TabFocus) && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
            if (b == btNext)
                StepUp();
            else
                StepDown();
        });
        m_upDown->show();
    } else {
        m_spin = new TValueSpin(this);
        m_spin->setFocusControl(this);
        connect(m_spin, &TValueSpin::OnTopClick, this, [this] { StepUp(); });
        connect(m_spin, &TValueSpin::OnBottomClick, this, [this] { StepDown(); });
        m_spin->show();
    }
    LayoutButton();
}

// Places the button inside the frame and reserves room for it in the text margins. For a box 100
// by 24 with a frame of 2, the diagonal button is 20 by 20 at x = 78, and the right margin is 22.
// It has to run again whenever the size, style or layout direction changes.
void TValueSpinEdit::LayoutButton() {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this) : 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int inner = qMax(0, height() - 2 * fw);
    QWidget* button = m_upDown ? static_cast<QWidget*>(m_upDown) : static_cast<QWidget*>(m_spin);
    if (!button) return;
    const int bw = m_upDown ? TTheUpDown::ButtonWidth(this) : inner;  // the diagonal button is square
    button->setGeometry(rtl ? fw : width() - fw - bw, fw, bw, inner);
    // The text ends 2 pixels before the button.
    if (rtl)
        setTextMargins(bw + 2, 0, 0, 0);
    else
        setTextMargins(0, 0, bw + 2, 0);
}

int TValueSpinEdit::MinHeight() const {
    const QFontMetrics own(font()), system(QApplication::font());
    constexpr int border = 1;  // one line of the box's border
    // With both fonts 16 pixels high this gives 4 + 4 + 16 + 1 = 25.
    return 4 * border + qMin(system.height(), own.height()) / 4 + own.height() + 1;
}

void TValueSpinEdit::resizeEvent(QResizeEvent* e) {
    TKsmCustomEdit::resizeEvent(e);
    LayoutButton();
}

void TValueSpinEdit::changeEvent(QEvent* e) {
    TKsmCustomEdit::changeEvent(e);
    switch (e->type()) {
    case QEvent::FontChange: setMinimumHeight(MinHeight()); [[fallthrough]];
    case QEvent::LayoutDirectionChange:
    case QEvent::StyleChange: LayoutButton(); break;
    default: break;
    }
}
