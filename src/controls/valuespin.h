#pragma once
// Spin edits of the set-up, preference and editing forms: TValueSpinEdit (an
// edit holding one integer, float or hex number, with a spin button at its
// right edge), TValueSpin (the square button split by its diagonal, with
// auto-repeat while held) and TTheUpDown (the standard up-down button used
// in its place when the standard kind is chosen).

#include "controls/KsmCustomEdit.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QMenu;
class QTimer;
class QToolButton;

// How TValueSpinEdit shows and reads its value.
enum TValueType { vtInteger, vtFloat, vtHex };
enum TSpinButtonKind { bkStandard, bkDiagonal };
// The arrow of an up-down button.
enum TUDBtnType { btNext, btPrev };

class TValueSpin : public QWidget {
    Q_OBJECT

public:
    enum THalf { hNone, hUpper, hLower };

    explicit TValueSpin(QWidget* parent = nullptr);

    // The arrows drawn on the halves; white pixels are transparent. Writing a
    // null pixmap restores the built-in arrow.
    QPixmap UpGlyph() const { return m_upGlyph; }
    void setUpGlyph(const QPixmap& glyph);
    QPixmap DownGlyph() const { return m_downGlyph; }
    void setDownGlyph(const QPixmap& glyph);

    // The control that takes the focus when the button is pressed (cleared
    // when that control is destroyed).
    QWidget* FocusControl() const { return m_focusControl; }
    void setFocusControl(QWidget* w) { m_focusControl = w; }

    // The half a point of the button lies in: below the diagonal from the
    // bottom-left to the top-right corner is the lower half.
    THalf HalfAt(QPointF p) const;
    // The half shown pressed.
    THalf PressedHalf() const { return m_pressed; }

    QSize sizeHint() const override { return {20, 20}; }

signals:
    void OnTopClick(QObject* Sender);
    void OnBottomClick(QObject* Sender);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FireClick();
    void TimerTick();
    void SetPressed(THalf h);
    void BuildImages();
    QImage BuildImage(THalf pressed) const;

    THalf m_pressed = hNone;   // shown pressed
    THalf m_downHalf = hNone;  // pressed when the mouse went down
    bool m_held = false;       // the mouse went down here and is not released
    bool m_invalid = true;     // glyphs or the enabled state changed
    QImage m_images[3];        // nothing, upper, lower pressed
    QPixmap m_upGlyph, m_downGlyph;
    QPointer<QWidget> m_focusControl;
    QTimer* m_timer = nullptr;  // made at the first press
};

class TTheUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TTheUpDown(QWidget* parent = nullptr);

    // Range -1..1, resting at 0.
    int Position() const { return m_position; }
    // An arrow press: moves the position by delta within the range; a position
    // other than 0 fires OnClick (next when positive) and the position goes
    // back to 0.
    void ChangePosition(int delta);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    // min(scroll-bar width, 15)
    static int ButtonWidth(const QWidget* w);

signals:
    void OnClick(QObject* Sender, TUDBtnType Button);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_position = 0;
    bool m_busy = false;
};

class TValueSpinEdit : public TKsmCustomEdit {
    Q_OBJECT
    Q_PROPERTY(int Int READ Int WRITE setInt)
    Q_PROPERTY(bool ArrowKeys READ ArrowKeys WRITE setArrowKeys)
    Q_PROPERTY(int Decimal READ Decimal WRITE setDecimal)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE setEditorEnabled)
    Q_PROPERTY(double Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    explicit TValueSpinEdit(QWidget* parent = nullptr);

    // A free number for the owner; no effect on the box.
    int Int() const { return m_int; }
    void setInt(int n) { m_int = n; }

    // Up and Down step the value.
    bool ArrowKeys() const { return m_arrowKeys; }
    void setArrowKeys(bool on);

    TSpinButtonKind ButtonKind() const { return m_buttonKind; }
    void setButtonKind(TSpinButtonKind k);

    // Digits after the decimal separator in vtFloat (0..255).
    int Decimal() const { return m_decimal; }
    void setDecimal(int d);

    // Typing, cutting and pasting allowed.
    bool EditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool on) { m_editorEnabled = on; }

    // The step of one press. For vtInteger and vtHex it is a whole number of at least 1.
    double Increment() const { return m_increment; }
    void setIncrement(double x);

    // Bounds applied on every Value write and on leaving the box; equal bounds mean no limit.
    double MaxValue() const { return m_max; }
    void setMaxValue(double x) { m_max = x; }
    double MinValue() const { return m_min; }
    void setMinValue(double x) { m_min = x; }

    TValueType ValueType() const { return m_valueType; }
    void setValueType(TValueType t);

    // The text as a number of the value type; a text that is none reads as
    // MinValue (truncated for vtInteger and vtHex).
    double Value() const;
    // Limits x to the bounds and shows it: vtFloat with Decimal digits,
    // vtInteger and vtHex rounded (halves to even).
    void setValue(double x);

    int AsInteger() const { return ksm::TruncToInt(Value()); }
    void setAsInteger(int n) { setValue(n); }

    // Whether a typed character may go into the box.
    virtual bool CharAllowed(QChar Key) const;
    // Add or subtract Increment, then fire OnTopClick or OnBottomClick (also
    // at a bound). Read-only: a beep and nothing else.
    virtual void StepUp();
    virtual void StepDown();

    // The diagonal button, or the up-down of the standard kind (one is null).
    TValueSpin* Button() const { return m_spin; }
    TTheUpDown* UpDown() const { return m_upDown; }

    // The context menu: cut, paste, delete and undo only while editing is allowed.
    QMenu* CreateContextMenu();

signals:
    void OnTopClick(QObject* Sender);
    void OnBottomClick(QObject* Sender);

protected:
    bool KeyDown(QKeyEvent* e) override;
    bool KeyPress(QChar& Key) override;
    void DoExit() override;
    void Change() override;

    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool Step(double delta);
    double Limited(double x) const;
    bool EditAllowed() const { return m_editorEnabled && !isReadOnly(); }
    void NormalizeIncrement();
    void RebuildButton();
    void LayoutButton();
    int MinHeight() const;

    int m_int = 0;
    bool m_arrowKeys = true;
    TSpinButtonKind m_buttonKind = bkDiagonal;
    int m_decimal = 2;
    bool m_editorEnabled = true;
    double m_increment = 1.0;
    double m_max = 0.0;
    double m_min = 0.0;
    TValueType m_valueType = vtInteger;
    bool m_stepping = false;  // a step rewrites the text: no change notification
    TValueSpin* m_spin = nullptr;
    TTheUpDown* m_upDown = nullptr;
};
