#pragma once
// A colour box: a button that shows its colour and name and drops down a
// list of named colours and "Other..." (the colour dialog). It holds the
// colour as the settings store keeps it: an integer $00BBGGRR, or a system
// colour value ($80xxxxxx) that is resolved through the palette for showing.
// Setting the value from code is quiet; a colour the user chooses fires
// colorChosen with the value to store.

#include <QColor>
#include <QList>
#include <QString>
#include <QToolButton>
#include <functional>

class QMenu;

struct TNamedColour {
    QString name;
    int value;  // $00BBGGRR or a system colour value
};

class TKsmColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TKsmColorButton(QWidget* parent = nullptr);

    // The named colours of the drop-down, in order.
    static const QList<TNamedColour>& NamedColours();

    int ColorValue() const { return m_value; }
    // Shows the value without firing colorChosen.
    void SetColorValue(int value);
    // The colour shown (system colours resolved).
    QColor Color() const;
    // The name of a named colour, else "Custom".
    QString ColorName() const;

    // With the name beside the swatch (the default), or the swatch alone.
    void SetShowName(bool on);

    // A free number for the owner (the box's place in a group of boxes).
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // What the user does: the value shown and colorChosen fired (also when
    // it is the value already shown).
    void ChooseValue(int value);
    void ChooseColor(const QColor& c);

    // Runs "Other...": the colour dialog through the prompter, opened on the
    // colour shown; a cancelled dialog changes nothing.
    void ChooseOther();

    QMenu* ColourMenu() const { return m_menu; }

signals:
    void colorChosen(int value);

private:
    void Show();

    QMenu* m_menu = nullptr;
    int m_value = 0;
    int m_tag = 0;
};
