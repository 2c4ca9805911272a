/*
 * Draws and measures list lines, and fits combo boxes, labels and tool bars to their text or
 * window. The delegate's paint hands a line to DrawListItem, while its sizeHint adds up the same
 * offsets and widths from cached font measures, so a change to the layout in one must be made in
 * the other. That cache is one static object, shared by the delegates and refilled when the font
 * or style changes. The other helpers keep no state of their own and work on the widgets passed
 * in.
 */
#include "data/ui/drtUtilsUi.h"

#include "controls/KsmWordWidths.h"
#include "data/db/drtUtils.h"
#include "platform/KsmPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

void DrawItemText(QPainter& canvas, const QString& text, const QRect& rect) {
    if (text.isEmpty()) return;
    const QString shown = canvas.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void DrawListItem(QPainter& canvas, const QRect& rect, QStyle::State state, const QString& text, int index,
                  int lastPlainIndex, const QPixmap& image) {
    if (index < 0) return;
    const QPalette pal = QApplication::palette();
    const bool enabled = state & QStyle::State_Enabled;
    const bool selectedWithFocus = (state & QStyle::State_Selected) && (state & QStyle::State_HasFocus);

    // The later tests win: yellow replaces the stripe, and a disabled line is grey even when it is
    // odd and selected.
    QColor back = pal.color(QPalette::Base);
    if (index % 2 == 1) back = QColor(0xE8, 0xF8, 0xF4);
    if (selectedWithFocus) back = Qt::yellow;
    if (!enabled) back = QColor(0xB4, 0xBB, 0xC5);

    canvas.save();
    const QRect fill = rect.adjusted(0, 0, -1, 0);
    canvas.fillRect(fill, back);
    if (selectedWithFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = fill;
        focus.backgroundColor = back;
        focus.state = state;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &canvas);
    }
    // Disabled items take the inactive-caption text colour of the palette.
    const QColor textColour = enabled ? QColor(Qt::black) : ColorFromTColor(0x80000013u);
    canvas.setPen(textColour);

    // With a last plain index of 2, rows 0 to 2 are plain and row 3 is the first with a red
    // letter; -1 gives every row a red letter.
    if (index <= lastPlainIndex) {
        DrawItemText(canvas, text, rect.adjusted(5, 0, 0, 0));
        canvas.restore();
        return;
    }

    int x = rect.left();
    if (!image.isNull()) {
        canvas.drawPixmap(x, rect.top() + (rect.height() - image.height()) / 2, image);
        x += image.width();
    }
    const QString first = text.left(1);
    QFont bold = canvas.font();
    bold.setBold(true);
    canvas.setFont(bold);
    canvas.setPen(enabled ? QColor(Qt::red) : textColour);
    DrawItemText(canvas, first, QRect(x, rect.top(), rect.right() - x, rect.height()));
    // The advance is taken in bold, the font the letter was drawn in; the plain font's could
    // differ and leave an overlap or a gap. sizeHint counts the extra pixel too.
    x += QFontMetrics(bold).horizontalAdvance(first) + 1;

    QFont normal = bold;
    normal.setBold(false);
    canvas.setFont(normal);
    canvas.setPen(textColour);
    DrawItemText(canvas, text.mid(1), QRect(x, rect.top(), rect.right() - x, rect.height()));
    canvas.restore();
}

TKsmListItemDelegate::TKsmListItemDelegate(int lastPlainIndex, const QPixmap& image, QObject* parent)
    : QStyledItemDelegate(parent), m_lastPlainIndex(lastPlainIndex), m_image(image) {}

void TKsmListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!index.isValid()) return;
    // DrawListItem measures and draws in the painter's current font, so the item's font has to be
    // set first.
    painter->setFont(option.font);
    DrawListItem(*painter, option.rect, option.state, index.data(Qt::DisplayRole).toString(), index.row(),
                 m_lastPlainIndex, m_image);
}

namespace {

// A long list measures every line in one font: the metrics and the line
// height are made once for it and kept until a line comes in another font
// or style.
struct TLineMeasure {
    QFont font;
    const QStyle* style = nullptr;
    std::optional<QFontMetrics> bold;
    std::optional<ksm::TWordWidths> words;  // in the plain font
    int height = 0;

    // By first character: its width in bold, or -1 until measured. Latin-1
    // in a table, the rest by character: a table of every character was a
    // quarter of a megabyte to clear at a list's first measure.
    std::array<int, 256> boldLatin{};
    QHash<char16_t, int> boldOther;

    // What QFontMetrics(font).horizontalAdvance(text) gives.
    int PlainWidth(QStringView text) { return qRound(words->Width(text)); }
    // What QFontMetrics(bold).horizontalAdvance(text.left(1)) gives.
    int BoldFirstWidth(QStringView text) {
        if (text.isEmpty()) return 0;
        const char16_t c = text.front().unicode();
        // A character new to the hash has to start at -1: operator[] alone would insert 0, which
        // the test below would take for a measured width.
        if (c >= boldLatin.size() && !boldOther.contains(c)) boldOther.insert(c, -1);
        // A reference, so that a width measured below is stored for the next line with this first
        // character.
        int& width = c < boldLatin.size() ? boldLatin[c] : boldOther[c];
        if (width < 0) width = bold->horizontalAdvance(text.left(1).toString());
        return width;
    }
};

// Returns the one shared cache, refilled if the font or style differs from the last call. A later
// call with another font changes what the reference shows, so use it at once and don't keep it. It
// has no lock and belongs to the GUI thread.
TLineMeasure& LineMeasure(const QStyleOptionViewItem& option, const QModelIndex& index) {
    static TLineMeasure m;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // `words` is empty until the first fill and so doubles as the "filled" mark. Fonts that
    // compare equal can still differ in which attributes were set explicitly, hence the resolve
    // mask.
    if (m.words && m.style == style && m.font == option.font && m.font.resolveMask() == option.font.resolveMask())
        return m;
    m.font = option.font;
    m.style = style;
    QFont bold = option.font;
    bold.setBold(true);
    m.bold.emplace(bold);
    // Widths of the former font must go, or BoldFirstWidth would return them for the new one.
    m.boldLatin.fill(-1);
    m.boldOther.clear();
    // The lambda holds its own copy of the metrics because it outlives `option`.
    m.words.emplace([metrics = QFontMetricsF(option.font)](const QString& text) {
        return metrics.horizontalAdvance(text);
    });
    // The style's own height of a one-line text item in this font.
    QStyleOptionViewItem one = option;
    one.index = index;
    one.features = QStyleOptionViewItem::HasDisplay;
    // A fixed text and no icon keep the cached height from depending on the contents of whichever
    // line is measured first.
    one.text = QStringLiteral("Xg");
    one.icon = {};
    one.decorationSize = {};
    m.height = style->sizeFromContents(QStyle::CT_ItemViewItem, &one, QSize(), option.widget).height();
    return m;
}

} // namespace

// Adds up what DrawListItem uses. A 16-pixel image, an 8-pixel first letter and a 60-pixel rest
// need 16 + 8 + 1 + 60 + 2 = 87. Drawing then starts the rest at 25 and has 86 - 25 = 61 pixels
// for it; at a width of 85 it would have 59 and show an ellipsis. A null image counts as 0.
QSize TKsmListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    TLineMeasure& m = LineMeasure(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    int need = 0;
    if (index.row() <= m_lastPlainIndex)
        need = 5 + m.PlainWidth(text);
    else
        need = m_image.width() + m.BoldFirstWidth(text) + 1 + m.PlainWidth(QStringView(text).mid(1));
    // The text is drawn up to the line's last pixel but one.
    return {need + 2, m.height};
}

// The style works from a filled option, so `text` is measured as if it were chosen and the combo
// box itself stays unchanged. The result holds for the font and style at the time of the call.
int ComboWidthFor(const QComboBox* combo, const QString& text) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.currentText = text;
    const QFontMetrics fm = combo->fontMetrics();
    const QSize contents(fm.horizontalAdvance(text), fm.height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, combo).width();
}

// The larger of the old and new minimum wins, so calls for several texts end with the widest, and
// a wider minimum set elsewhere is kept.
void KeepComboTextWhole(QComboBox* combo, const QString& text) {
    combo->setMinimumWidth(std::max(combo->minimumWidth(), ComboWidthFor(combo, text)));
}

namespace {

// Sets its label's least height to what its lines need at its width, each
// time the label is resized.
class WrappedHeightKeeper : public QObject {
public:
    using QObject::QObject;
    // The cast requires that this filter is installed on labels only. A height of -1, from a label
    // without a height for its width, is skipped. Raising the minimum can resize the label again;
    // at an unchanged width `need` then equals the minimum and the exchange ends. Returning false
    // lets the label handle the event too.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
            auto* label = static_cast<QLabel*>(watched);
            const int need = label->heightForWidth(label->width());
            if (need > 0 && label->minimumHeight() != need) label->setMinimumHeight(need);
        }
        return false;
    }
};

} // namespace

void KeepWrappedTextWhole(QLabel* label) {
    label->setWordWrap(true);
    // The filter is the label's child and is deleted with it. Each call adds another one, so call
    // this once per label.
    label->installEventFilter(new WrappedHeightKeeper(label));
}

void FitToolBar(QWidget* toolBar, QWidget* form) {
    if (!toolBar || !form) return;
    // The position is relative to the tool bar's parent, so this fits a bar that is a child of the
    // form. Its height is kept.
    toolBar->setGeometry(0, 0, form->contentsRect().width(), toolBar->height());
}

int InputNumberBox(QString& value, const QString& text, const QString& caption) {
    return ksm::prompter().inputText(caption, text, value, 3, true) ? mrOk : mrCancel;
}

// The bar owns the button, so the returned pointer is good only while the bar lives.
QToolButton* AddToolButton(QToolBar* bar, const char* name, const QString& text, const QString& hint, bool enabled) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setEnabled(enabled);
    bar->addWidget(b);
    return b;
}
