/*
 * Shows a colour value as a swatch with its name and lets the user replace it from a drop-down
 * list or the colour dialog. Each pick ends in ChooseValue, which stores the value through
 * SetColorValue and then emits colorChosen. Show derives the icon, text and accessible description
 * from m_value and the icon size, so a change to either has to be followed by a call to it.
 */
#include "data/ui/KsmColorButton.h"

#include "data/base/drtUtils_Text.h"
#include "match/ScGridTypes.h"
#include "platform/KsmPrompter.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// Red sits in the low byte: rgb(255, 0, 0) is 255 and rgb(0, 0, 255) is 16711680. Parts are not
// masked, so each must be 0 to 255 or it spills into the next channel.
constexpr int rgb(int r, int g, int b) { return r | g << 8 | b << 16; }
// System colour values: $80000000 + the colour's index.
constexpr int sys(int index) { return static_cast<int>(0x80000000u | static_cast<unsigned>(index)); }

QIcon swatch(const QColor& c, QSize size) {
    QPixmap pm(size);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    // The outline of drawRect reaches one pixel past the given width and height; without the -1
    // its right and bottom edges would fall outside the pixmap.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return QIcon(pm);
}

} // namespace

const QList<TNamedColour>& TKsmColorButton::NamedColours() {
    static const QList<TNamedColour> list = {
        {QStringLiteral("Black"), rgb(0, 0, 0)},
        {QStringLiteral("Maroon"), rgb(128, 0, 0)},
        {QStringLiteral("Green"), rgb(0, 128, 0)},
        {QStringLiteral("Olive"), rgb(128, 128, 0)},
        {QStringLiteral("Navy"), rgb(0, 0, 128)},
        {QStringLiteral("Purple"), rgb(128, 0, 128)},
        {QStringLiteral("Teal"), rgb(0, 128, 128)},
        {QStringLiteral("Gray"), rgb(128, 128, 128)},
        {QStringLiteral("Silver"), rgb(192, 192, 192)},
        {QStringLiteral("Red"), rgb(255, 0, 0)},
        {QStringLiteral("Lime"), rgb(0, 255, 0)},
        {QStringLiteral("Yellow"), rgb(255, 255, 0)},
        {QStringLiteral("Blue"), rgb(0, 0, 255)},
        {QStringLiteral("Fuchsia"), rgb(255, 0, 255)},
        {QStringLiteral("Aqua"), rgb(0, 255, 255)},
        {QStringLiteral("White"), rgb(255, 255, 255)},
        {QStringLiteral("Money green"), rgb(192, 220, 192)},
        {QStringLiteral("Sky blue"), rgb(166, 202, 240)},
        {QStringLiteral("Cream"), rgb(255, 251, 240)},
        {QStringLiteral("Medium gray"), rgb(160, 160, 164)},
        {QStringLiteral("Window"), sys(5)},
        {QStringLiteral("Window text"), sys(8)},
        {QStringLiteral("Button face"), sys(15)},
        {QStringLiteral("Highlight"), sys(13)},
        {QStringLiteral("Info background"), sys(24)},
    };
    return list;
}

TKsmColorButton::TKsmColorButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Opens the menu on press; the default mode would wait for a long press.
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(16, 12));
    m_menu = new QMenu(this);
    for (const TNamedColour& c : NamedColours()) {
        QAction* a = m_menu->addAction(swatch(ColorFromTColor(static_cast<quint32>(c.value)), QSize(16, 12)), c.name);
        const int value = c.value;
        connect(a, &QAction::triggered, this, [this, value] { ChooseValue(value); });
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Other...")), &QAction::triggered, this, [this] { ChooseOther(); });
    setMenu(m_menu);
    Show();
}

void TKsmColorButton::SetColorValue(int value) {
    m_value = value;
    Show();
}

QColor TKsmColorButton::Color() const { return ColorFromTColor(static_cast<quint32>(m_value)); }

// Compares the stored integers, not the visible colours: 255 is "Red", 254 is "Custom", and a
// system value keeps its own name even when it resolves to the same colour as a plain one.
QString TKsmColorButton::ColorName() const {
    for (const TNamedColour& c : NamedColours())
        if (c.value == m_value) return c.name;
    return QStringLiteral("Custom");
}

void TKsmColorButton::SetShowName(bool on) {
    setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // Must precede Show, which draws the swatch at the current icon size.
    setIconSize(on ? QSize(16, 12) : QSize(24, 12));
    Show();
}

void TKsmColorButton::ChooseValue(int value) {
    // Stored before the signal, so a slot that reads ColorValue() gets the new value.
    SetColorValue(value);
    emit colorChosen(value);
}

void TKsmColorButton::ChooseColor(const QColor& c) { ChooseValue(QColorToTColor(c)); }

void TKsmColorButton::ChooseOther() {
    QColorDialog dialog(Color(), this);
    if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return;
    const QColor c = dialog.selectedColor();
    // An invalid QColor would otherwise be converted to a number and stored as if chosen.
    if (c.isValid()) ChooseColor(c);
}

void TKsmColorButton::Show() {
    setIcon(swatch(Color(), iconSize()));
    setText(ColorName());
    // Keeps the name available to assistive tools when only the swatch is displayed.
    setAccessibleDescription(ColorName());
}
