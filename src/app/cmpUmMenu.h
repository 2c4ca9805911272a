#pragma once
// The main menu's look: every item below the menu bar shows its caption in
// bold with its hint as a second line under it, separators with a hint become
// section headings, the highlighted item gets a two-band gradient, and all of
// it in the colours of the settings (ksm::MenuColours). The menu bar itself
// keeps the style's own drawing.

#include "data/base/KsmMainLook.h"

#include <QProxyStyle>

class QAction;
class QMenu;
class QStyleOptionMenuItem;

class TUmMenu : public QProxyStyle {
    Q_OBJECT
public:
    TUmMenu();

    const ksm::MenuColours& Colours() const { return m_colours; }
    void SetColours(const ksm::MenuColours& c) { m_colours = c; }
    // Gives every menu of the bar and their sub-menus this look.
    void Attach(QMenu& menu);

    // Width and height of an item with that caption ("-" for a separator),
    // shortcut text, hint (lines split by CR LF), check state, in a menu with
    // or without images, measured in `font`.
    static QSize MeasureMenuItem(const QFont& font, const QString& caption, const QString& shortcut,
                                 const QString& hint, bool checked, bool images);
    struct TItem {
        QString caption;
        QString shortcut;
        QString hint;
        bool enabled = true;
        bool checked = false;
        bool selected = false;
        QIcon icon;
    };
    void DrawMenuItem(QPainter& p, const QRect& rect, const QFont& font, const TItem& item, bool images) const;
    void DrawSeparatorItem(QPainter& p, const QRect& rect, const QFont& font, const QString& hint, bool images) const;
    // Fills `rect` with `steps` stripes from `start` to `end`: direction 0
    // stacks them top to bottom, 1 left to right. False (nothing drawn) for
    // steps < 1.
    static bool MenuGradientFill(QPainter& p, const QRect& rect, int steps, int direction, const QColor& end,
                                 const QColor& start);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    // The action an option of `menu` stands for (its hint is the status tip):
    // by the item's place when painting, else by its text.
    static const QAction* ActionOf(const QMenu* menu, const QStyleOptionMenuItem& option, bool byPlace = true);
    static bool HasImages(const QMenu* menu);

    ksm::MenuColours m_colours;
};
