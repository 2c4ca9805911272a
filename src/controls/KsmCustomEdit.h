#pragma once
// The base of the program's own edit boxes (numeric edits, spin edits) and
// the number conversions they share.
//
// Key handling runs in two steps, as the boxes' filters expect: a key
// press first goes to OnKeyDown and the box's own key-down handling (arrow
// keys), then, when it types a character, to the box's character filter and
// OnKeyPress. Control characters count as typed characters: Backspace (8),
// Enter (13), Escape (27) and Ctrl+A..Ctrl+Z (1..26, so Ctrl+C, Ctrl+V and
// Ctrl+X go through the filter too). Keys that type nothing (arrows, Home,
// Delete, Shift+Insert) reach the line edit unfiltered. A dropped Enter or
// Escape is handed on to the window (its default and cancel buttons) unless
// the filter says it handled the key itself.

#include "platform/KsmRound.h"

#include <QChar>
#include <QLineEdit>
#include <QString>
#include <functional>

class QKeyEvent;

// Text alignment of an edit box.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

namespace ksm {

// The first character of the user's decimal separator (QLocale()).
QChar DecimalSeparator();

// Reads a 32-bit integer: leading blanks, an optional sign, then decimal
// digits, or hex digits after "$", "x" or "0x" (any case; hex wraps at
// 32 bits, so "$FFFFFFFF" is -1). Reading stops at the first character that
// does not fit, or at a digit that would overflow, and the value read so far
// is returned (0 when nothing fits). `complete` tells whether the whole text
// was a number.
int ValInt(const QString& s, bool* complete = nullptr);

// Reads a floating-point number written with `sep` as the decimal separator
// (blanks around it allowed, an exponent allowed, no group separators). False
// when the whole text is not such a finite number.
bool TextToFloat(const QString& s, double* out, QChar sep = DecimalSeparator());

// The shortest text of x with up to 15 significant digits ("2,5", "-3",
// "1E20", "1,5E-7"). Not finite gives "0".
QString FloatToStrG(double x, QChar sep = DecimalSeparator());

// x in fixed notation with `decimals` digits after the separator. x is first
// taken to 15 significant digits and then rounded half away from zero, so
// 1.005 shows "1.01". Values of 1E15 and more show as FloatToStrG.
QString FloatToStrFixed(double x, int decimals, QChar sep = DecimalSeparator());

// RoundHalfEven(x) as decimal text, or as upper-case hex without leading
// zeros (negative values in 32-bit two's complement, as ValInt reads them back).
QString RoundedDecText(double x);
QString RoundedHexText(double x);

// Truncates towards zero into the int range (values beyond it are limited).
int TruncToInt(double x);

// The character a key press types as the boxes' character filters see it
// (control characters included), or a null QChar when the key types none.
QChar TypedChar(const QKeyEvent* e);

} // namespace ksm

class TKsmCustomEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)

public:
    explicit TKsmCustomEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment a);
    using QLineEdit::setAlignment;

    // Entering the box selects its text (unless the left button is down).
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // The default beep of refused keys and steps; tests replace it to count.
    static void Beep();
    static std::function<void()> setBeepHook(std::function<void()> hook);

signals:
    void OnChange(QObject* Sender);
    void OnClick(QObject* Sender);
    void OnDblClick(QObject* Sender);
    void OnEnter(QObject* Sender);
    void OnExit(QObject* Sender);
    // Setting Key to 0 drops the key press (direct connections only).
    void OnKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void OnKeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // Setting Key to a null QChar drops the character (direct connections only).
    void OnKeyPress(QObject* Sender, QChar& Key);

protected:
    // The box's own key-down handling; true when it consumed the key.
    virtual bool KeyDown(QKeyEvent* e);
    // The box's character filter. It may replace Key, or clear it to drop the
    // character; returning true says the key was handled completely (a
    // dropped Enter or Escape then does not reach the window).
    virtual bool KeyPress(QChar& Key);
    // Runs when the box gains focus from the user (not when its window is
    // reactivated or a popup closes).
    virtual void DoEnter(Qt::FocusReason reason);
    // Runs when the box loses focus to another control.
    virtual void DoExit();
    // The change notification; runs for every change of the text.
    virtual void Change();

    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSelect = true;
    bool m_entered = false;  // between DoEnter and DoExit
};
