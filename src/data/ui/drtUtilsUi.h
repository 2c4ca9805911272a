#pragma once
// Widget helpers shared by the windows: owner-drawn list items, one-line item
// text, tool bar fitting and the three-digit number box.

#include <QPixmap>
#include <QRect>
#include <QStyle>
#include <QStyledItemDelegate>

class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;

class QPainter;
class QWidget;

// Draws `text` into `rect` as one line, vertically centred, "&" taken
// literally, cut with an ellipsis at the end. Nothing for an empty text.
void DrawItemText(QPainter& canvas, const QString& text, const QRect& rect);

// The item look of the register, wizard and list windows' lists: stripes on
// odd rows, yellow for the selected item with focus, grey when disabled.
// Items up to `lastPlainIndex` are plain text; later items show `image`
// and their first letter in bold red. Nothing is drawn for index -1.
void DrawListItem(QPainter& canvas, const QRect& rect, QStyle::State state, const QString& text, int index,
                  int lastPlainIndex, const QPixmap& image = {});

// A delegate that draws list and combo box items with DrawListItem.
class TKsmListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TKsmListItemDelegate(int lastPlainIndex, const QPixmap& image = {}, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // As wide as DrawListItem draws the line, so a list scrolls sideways to
    // the end of a long line instead of shortening it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int lastPlainIndex() const { return m_lastPlainIndex; }
    void setLastPlainIndex(int i) { m_lastPlainIndex = i; }

private:
    int m_lastPlainIndex;
    QPixmap m_image;
};

// The width a combo box needs to show `text` whole when it is chosen
// (frame, arrow and the style's margins included).
int ComboWidthFor(const QComboBox* combo, const QString& text);
// Makes a combo box at least that wide, so a layout never squeezes `text`.
void KeepComboTextWhole(QComboBox* combo, const QString& text);
// A word-wrapped label grows to the height its lines need at whatever width
// its layout gives it (layouts that place it by its size hint, in an
// aligned or spanned cell, would cut its last lines).
void KeepWrappedTextWhole(QLabel* label);

// Places a tool bar at the top left of the form, as wide as its client area.
void FitToolBar(QWidget* toolBar, QWidget* form);
// A tool button with its object name, caption and hint, added to the bar.
QToolButton* AddToolButton(QToolBar* bar, const char* name, const QString& text, const QString& hint, bool enabled);

// Asks for a number of up to three digits. Returns mrOk or mrCancel; `value`
// receives the edit's text in both cases.
int InputNumberBox(QString& value, const QString& text, const QString& caption);
