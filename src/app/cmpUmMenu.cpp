/*
 * Draws and measures popup menu items in a style of its own: a bold caption with its key, the
 * action's status tip as a hint below it, and an icon gutter. Qt asks sizeFromContents for the
 * room and drawControl for the painting. Both look up the action behind the style option, which
 * does not carry the status tip, and pass plain values on to the measuring and drawing methods.
 * Those two sides share their margins by number only, so a change to one needs the same change in
 * the other.
 */
#include "app/cmpUmMenu.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace {

// Text in a menu with icons starts at 30, four pixels right of the line that closes this column.
constexpr int kGutter = 26;

QFont Bold(QFont f) {
    f.setBold(true);
    return f;
}

QFont Regular(QFont f) {
    f.setBold(false);
    return f;
}

// Measuring and drawing both go through here, so a hint breaks into the same lines in both.
QString HintLines(const QString& hint) {
    QString h = hint;
    return h.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QSize TextSize(const QFont& f, const QString& text) {
    // Empty text takes no height, so an item without a hint gets no room for one.
    if (text.isEmpty()) return {0, 0};
    return QFontMetrics(f).boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// Caption and shortcut of an option text "caption\tshortcut".
void SplitText(const QString& text, QString& caption, QString& shortcut) {
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the
    // shortcut is empty.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    caption = tab < 0 ? text : text.left(tab);
    shortcut = tab < 0 ? QString() : text.mid(tab + 1);
}

} // namespace

TUmMenu::TUmMenu() = default;

// Covers the submenus that exist at the call; one added later needs its own. setStyle does not
// take ownership, so this object must outlive the menus.
void TUmMenu::Attach(QMenu& menu) {
    menu.setStyle(this);
    for (QAction* a : menu.actions())
        if (a->menu()) Attach(*a->menu());
}

// Direction 0 runs the colours from top to bottom, any other value from left to right. Note the
// order of the arguments: the end colour comes before the start colour. Fewer than one step paints
// nothing and returns false.
bool TUmMenu::MenuGradientFill(QPainter& p, const QRect& rect, int steps, int direction, const QColor& end,
                               const QColor& start) {
    if (steps < 1) return false;
    const bool vertical = direction == 0;
    const int origin = vertical ? rect.top() : rect.left();
    const int length = vertical ? rect.height() : rect.width();
    for (const ksm::GradientStripe& s : ksm::GradientStripes(origin, length, steps, start, end)) {
        // The end of a stripe is exclusive: 10 to 12 fills rows 10 and 11. A stripe without extent
        // is skipped.
        if (s.to <= s.from) continue;
        const QRect r = vertical ? QRect(rect.left(), s.from, rect.width(), s.to - s.from)
                                 : QRect(s.from, rect.top(), s.to - s.from, rect.height());
        p.fillRect(r, s.color);
    }
    return true;
}

// For a caption of 60, a key of 40 and a hint of 90 pixels the text needs max(60 + 40 + 8, 90) =
// 108. Margins make it 116, the gutter 142, a check mark 152. A bold line of 16 and a hint of 14
// give a height of 14 + 16 + 8 = 38. The caption "-" stands for a separator and adds no height of
// its own.
QSize TUmMenu::MeasureMenuItem(const QFont& font, const QString& caption, const QString& shortcut,
                               const QString& hint, bool checked, bool images) {
    const QFontMetrics bold(Bold(font));
    int captionWidth = bold.horizontalAdvance(caption);
    const int captionHeight = bold.height();
    if (!shortcut.isEmpty()) captionWidth += bold.horizontalAdvance(shortcut) + 8;
    const QSize hintSize = TextSize(Regular(font), HintLines(hint));
    int width = std::max(captionWidth, hintSize.width()) + 8;
    if (images) width += kGutter;
    if (checked) width += 10;
    const int height = hintSize.height() + (caption == QLatin1String("-") ? 0 : captionHeight) + 8;
    return {width, height};
}

void TUmMenu::DrawMenuItem(QPainter& p, const QRect& rect, const QFont& font, const TItem& item, bool images) const {
    const ksm::MenuColours& c = m_colours;
    p.fillRect(rect, c.ItemColor);
    if (images) {
        // The gutter ends at x 26 of the painter, not 26 from the item: with rect.left() at 1 it
        // is 25 wide. DrawSeparatorItem does the same, so the line runs on through both.
        p.fillRect(QRect(rect.left(), rect.top(), kGutter - rect.left(), rect.height()), c.GutterColor);
        p.fillRect(QRect(kGutter, rect.top(), 1, rect.height()), c.LineColor);
    }
    const QFont bold = Bold(font);
    const int captionHeight = QFontMetrics(bold).height();
    if (item.selected) {
        QPainterPath round;
        round.addRoundedRect(QRectF(rect), 1.5, 1.5);
        p.save();
        p.setClipPath(round);
        if (!item.hint.isEmpty()) {
            // QRect::bottom() is the last row inside. With a top of 0, a height of 38 and a
            // caption height of 16, the upper part fills rows 0 to 19 and the lower one rows 20 to
            // 37, with no gap or overlap.
            const QRect upper(rect.left(), rect.top(), rect.width(), captionHeight + 4);
            const QRect lower(rect.left(), upper.bottom() + 1, rect.width(), rect.bottom() - upper.bottom());
            MenuGradientFill(p, upper, 256, 0, c.GradientEnd, c.GradientStart);
            MenuGradientFill(p, lower, 256, 0, c.LowerGradientEnd, c.LowerGradientStart);
        } else {
            MenuGradientFill(p, rect, 256, 0, c.GradientEnd, c.GradientStart);
        }
        // The clip that rounds the gradient's corners ends here, so that it does not cut into the
        // outline.
        p.restore();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(c.LineColor);
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the one-pixel pen on pixel centres; on the bare edge,
        // antialiasing would smear it over two.
        p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
        p.restore();
    }
    // This pen colours the check mark, the caption, the key and the hint alike.
    p.setPen(item.enabled ? c.FontColor : c.DisabledFontColor);
    p.setBackgroundMode(Qt::TransparentMode);
    int textLeft = rect.left() + (images ? 30 : 4);
    if (item.checked) {
        // The check mark in the box before the text.
        const QRect box(textLeft - 4, rect.top() + 2, 16, captionHeight);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(p.pen().color(), 2);
        p.setPen(pen);
        // In a menu with icons at x 0 the box starts at 26 and its centre is 34, so the mark spans
        // 30 to 38 and the text, moved by 10, starts at 40. MeasureMenuItem adds the same 10.
        const QPointF m = QRectF(box).center();
        p.drawPolyline(QPolygonF{QPointF(m.x() - 4, m.y()), QPointF(m.x() - 1, m.y() + 3), QPointF(m.x() + 4, m.y() - 3)});
        p.restore();
        textLeft += 10;
    }
    const QRect captionRect(QPoint(textLeft, rect.top() + 2), QPoint(rect.right() - 4, rect.bottom()));
    p.setFont(bold);
    // Only the caption reads "&" as a shortcut mark, where a doubled one prints as a single "&";
    // the key and the hint show theirs as written.
    p.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, item.caption);
    if (!item.shortcut.isEmpty())
        p.drawText(captionRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, item.shortcut);
    if (!item.hint.isEmpty()) {
        p.setFont(Regular(font));
        // The hint starts where the lower gradient of a selected item does.
        p.drawText(QRect(QPoint(textLeft, rect.top() + captionHeight + 4), QPoint(rect.right() - 4, rect.bottom())),
                   Qt::AlignLeft | Qt::AlignTop, HintLines(item.hint));
    }
    if (images && !item.icon.isNull())
        item.icon.paint(&p, QRect(rect.left() + 4, rect.top() + 2, 16, 16), Qt::AlignCenter,
                        item.enabled ? QIcon::Normal : QIcon::Disabled);
}

void TUmMenu::DrawSeparatorItem(QPainter& p, const QRect& rect, const QFont& font, const QString& hint,
                                bool images) const {
    const ksm::MenuColours& c = m_colours;
    p.fillRect(rect, c.SeparatorColor);
    // One past the last row: a top of 10 and a height of 8 give 18, so the line lies on row 16 and
    // the item colour on row 17.
    const int bottom = rect.top() + rect.height();
    p.fillRect(QRect(rect.left(), bottom - 2, rect.width(), 1), c.LineColor);
    p.fillRect(QRect(rect.left(), bottom - 1, rect.width(), 1), c.ItemColor);
    // A hint turns the separator into a heading in bold, without a gutter. Otherwise the gutter is
    // filled last, over the left part of the two bottom rows.
    if (!hint.isEmpty()) {
        p.setFont(Bold(font));
        p.setPen(c.FontColor);
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawText(QRect(QPoint(rect.left() + 4 + (images ? 10 : 0), rect.top()), QPoint(rect.right() - 4, bottom - 3)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, hint);
    } else if (images) {
        p.fillRect(QRect(rect.left(), rect.top(), kGutter - rect.left(), rect.height()), c.GutterColor);
        p.fillRect(QRect(kGutter, rect.top(), 1, rect.height()), c.LineColor);
    }
}

// ---- the style ------------------------------------------------------------------------

const QAction* TUmMenu::ActionOf(const QMenu* menu, const QStyleOptionMenuItem& option, bool byPlace) {
    if (!menu) return nullptr;
    // The place comes first because it tells items with the same caption apart; the search by text
    // below takes the first visible match.
    if (byPlace && !option.rect.isEmpty())
        if (const QAction* a = menu->actionAt(option.rect.center())) return a;
    // The option shows the key after a tab, whether the action owns it or only names it.
    const bool separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    const QString caption = option.text.section(QLatin1Char('\t'), 0, 0);
    for (const QAction* a : menu->actions())
        if (a->isVisible() && a->isSeparator() == separator && a->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return a;
    return nullptr;
}

// One icon anywhere in the menu gives every item the gutter, which keeps the captions in line.
// Measuring and painting must both ask here, or the width would not fit the text.
bool TUmMenu::HasImages(const QMenu* menu) {
    if (!menu) return false;
    for (const QAction* a : menu->actions())
        if (!a->icon().isNull()) return true;
    return false;
}

void TUmMenu::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !menu || !item || item->menuItemType == QStyleOptionMenuItem::EmptyArea ||
        item->menuItemType == QStyleOptionMenuItem::TearOff || item->menuItemType == QStyleOptionMenuItem::Scroller) {
        // Whatever is not a plain item or separator of a QMenu is left to the base style.
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QAction* action = ActionOf(menu, *item);
    const QString hint = action ? action->statusTip() : QString();
    const bool images = HasImages(menu);
    // The drawing methods change the font, pen and background mode and leave them so; the restore
    // below keeps that from the next item.
    painter->save();
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        DrawSeparatorItem(*painter, item->rect, item->font, hint, images);
    } else {
        TItem t;
        SplitText(item->text, t.caption, t.shortcut);
        t.hint = hint;
        t.enabled = item->state & State_Enabled;
        t.checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
        t.selected = item->state & State_Selected;
        t.icon = item->icon;
        DrawMenuItem(*painter, item->rect, item->font, t, images);
    }
    painter->restore();
}

QSize TUmMenu::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                const QWidget* widget) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The size Qt proposes is used only on this way out; a menu item's size is worked out anew.
    if (type != CT_MenuItem || !menu || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    // While a menu is measured the option's rectangle is the menu's own, not
    // the item's: the item under its centre would lend every item its hint.
    const QAction* action = ActionOf(menu, *item, false);
    const QString hint = action ? action->statusTip() : QString();
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    QString caption, shortcut;
    SplitText(item->text, caption, shortcut);
    // The dash tells MeasureMenuItem to leave out the caption's height: without a hint a separator
    // is 8 pixels high, with one the hint's height plus 8.
    if (separator) caption = QStringLiteral("-");
    // Where the option's text brings no key, the action's own is measured, so that the width has
    // room for it.
    if (action && !separator && shortcut.isEmpty() && !action->shortcut().isEmpty())
        shortcut = action->shortcut().toString(QKeySequence::NativeText);
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    return MeasureMenuItem(item->font, caption, shortcut, hint, checked, HasImages(menu));
}
