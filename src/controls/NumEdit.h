#pragma once
// Numeric edit boxes: TNumEdit (integer or decimal entry with sign toggle,
// bounds and an SQL copy of the value) and the integer-only TNumberEdit and
// TRRNumberEdit of the result dialogs.
//
// Only typed characters are filtered; text set by the program or pasted
// through the context menu passes unfiltered, so the readers are lenient.

#include "controls/KsmCustomEdit.h"

// What the numeric boxes share: the stored bounds, the Enter event and
// selecting the whole text on entering.
class TNumEditBase : public TKsmCustomEdit {
    Q_OBJECT
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)

public:
    explicit TNumEditBase(QWidget* parent = nullptr);

    double MinValue() const { return m_min; }
    double MaxValue() const { return m_max; }
    virtual void setMinValue(double x) = 0;
    virtual void setMaxValue(double x) = 0;

signals:
    // Enter was typed in the box. Without a receiver the Enter key goes on to
    // the window (its default button).
    void OnEnterPressed(QObject* Sender);

protected:
    // Fires OnEnterPressed; true when someone received it.
    bool EnterPressed();
    // Entering by tab or by click selects the whole text.
    void DoEnter(Qt::FocusReason reason) override;

    double m_min = 0.0;
    double m_max = 0.0;
};

class TNumEdit : public TNumEditBase {
    Q_OBJECT
    Q_PROPERTY(double eValue READ eValue WRITE setEValue)
    Q_PROPERTY(int iValue READ iValue WRITE setIValue)
    Q_PROPERTY(bool AllowDec READ AllowDec WRITE setAllowDec)
    Q_PROPERTY(bool AllowNeg READ AllowNeg WRITE setAllowNeg)
    Q_PROPERTY(QString eValueSQL READ eValueSQL WRITE setEValueSQL)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The text without blanks as a number in the user's locale; 0 when it is none.
    double eValue() const;
    // AllowDec on: the shortest text of x; off: x rounded, halves to even.
    // Not limited by the bounds. Refreshes eValueSQL.
    void setEValue(double x);

    // The text without blanks read leniently ("12a" is 12, "$FF" 255).
    int iValue() const;
    // AllowDec off: the text becomes n; on: the text stays. Refreshes eValueSQL.
    void setIValue(int n);

    bool AllowDec() const { return m_allowDec; }
    void setAllowDec(bool on) { m_allowDec = on; }
    // The "-" key toggles the sign of the value (unless the caret is at the start).
    bool AllowNeg() const { return m_allowNeg; }
    void setAllowNeg(bool on) { m_allowNeg = on; }

    // The value's text with a point as decimal separator, for SQL text. It is
    // refreshed only when eValue or iValue is written, and is always a plain
    // number ("0" when the text is none).
    QString eValueSQL() const { return m_valueSQL; }
    void setEValueSQL(const QString& s) { m_valueSQL = s; }

    // Writing a bound pulls the value into range (only then, never on typing).
    void setMinValue(double x) override;
    void setMaxValue(double x) override;

protected:
    bool KeyPress(QChar& Key) override;

private:
    void RefreshValueSQL();
    void ToggleSign(int caret);

    bool m_allowDec = false;
    bool m_allowNeg = false;
    QString m_valueSQL = QStringLiteral("0");
};

// Integer-only box of the knock-out "Edit result..." dialog. Its bounds are
// stored but never applied; a MinValue not below MaxValue (or a MaxValue not
// above MinValue) is ignored.
class TNumberEdit : public TNumEditBase {
    Q_OBJECT
    Q_PROPERTY(int iValue READ iValue WRITE setIValue)

public:
    explicit TNumberEdit(QWidget* parent = nullptr);

    // The text (blanks kept) read leniently.
    int iValue() const;
    void setIValue(int n);

    void setMinValue(double x) override;
    void setMaxValue(double x) override;

protected:
    bool KeyPress(QChar& Key) override;
};

// The same box for the round-robin "Edit result..." dialog.
class TRRNumberEdit : public TNumberEdit {
    Q_OBJECT

public:
    using TNumberEdit::TNumberEdit;
};
