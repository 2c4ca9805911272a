/*
 * Converts numbers to and from text, and lets handlers and subclasses refuse or alter the keys of
 * a line edit. A key press goes through OnKeyDown and KeyDown(), then TypedChar(), KeyPress() and
 * OnKeyPress, and reaches QLineEdit only if nothing on the way dropped or replaced it. Focus
 * events become one DoEnter() and one DoExit() per visit, with m_entered marking the time between.
 * The conversions keep no state, while the beep hook is shared by all boxes.
 */
#include "controls/KsmCustomEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ksm {

QChar DecimalSeparator() {
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar('.') : sep.at(0);
}

int ValInt(const QString& s, bool* complete) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s[i] == QLatin1Char(' ')) ++i;
    bool neg = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        neg = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (s[i] == QLatin1Char('$') || s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Decimal stays within the int range; hex may fill all 32 bits.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (neg ? 0x80000000ull : 0x7FFFFFFFull);
    // 64 bits leave room for one digit too many: even 0xFFFFFFFF * 16 + 15 fits, so the limit can
    // be checked after the multiplication.
    quint64 acc = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const int d = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0'
                      : base == 16 && s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F')
                          ? s[i].toUpper().unicode() - 'A' + 10
                          : -1;
        if (d < 0) break;
        const quint64 next = acc * base + d;
        if (next > limit) break;
        acc = next;
        ++digits;
    }
    // Trailing blanks count as unread text: "12 " returns 12 but is not complete. A lone "$" has
    // no digits and is not complete either.
    if (complete) *complete = digits > 0 && i == n;
    // Unsigned arithmetic wraps; the result converts modulo 2^32.
    const quint32 bits = static_cast<quint32>(acc);
    // Negating as unsigned covers the lowest value too: "-2147483648" gives the bits 0x80000000,
    // which convert to the smallest int, where negating an int would overflow.
    return static_cast<qint32>(neg ? 0u - bits : bits);
}

bool TextToFloat(const QString& s, double* out, QChar sep) {
    QString t = s;
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    if (t.isEmpty()) return false;
    if (sep != QLatin1Char('.')) {
        // With a comma as separator a point must be refused here, or "1.5" would pass as a number
        // once the comma has been replaced.
        if (t.contains(QLatin1Char('.'))) return false;
        t.replace(sep, QLatin1Char('.'));
    }
    for (const QChar c : t) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && !QStringLiteral("+-.eE").contains(c)) return false;  // no "inf", "nan", hex
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

QString FloatToStrG(double x, QChar sep) {
    // The comparison also catches negative zero, which would otherwise show as "-0".
    if (!std::isfinite(x) || x == 0.0) return QStringLiteral("0");
    QString t = QString::number(x, 'g', 15);  // "1.5", "1e-05", "1.5e+20"
    // Fifteen digits can round past the largest double (DBL_MAX shows as
    // 1.79769313486232E308, which reads as infinite): then the shortest text
    // that reads back exactly.
    if (!std::isfinite(t.toDouble())) t = QString::number(x, 'g', QLocale::FloatingPointShortest);
    const qsizetype e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Reading the exponent as an int drops its plus sign and leading zeros: "1e-05" becomes
        // "1E-5" and "1.5e+20" becomes "1.5E20".
        const int exp = t.mid(e + 1).toInt();
        t = t.left(e) + QLatin1Char('E') + QString::number(exp);
    }
    t.replace(QLatin1Char('.'), sep);
    return t;
}

QString FloatToStrFixed(double x, int decimals, QChar sep) {
    if (!std::isfinite(x)) x = 0.0;
    decimals = qBound(0, decimals, 255);
    if (std::fabs(x) >= 1e15) return FloatToStrG(x, sep);
    // 15 significant digits: d.dddddddddddddde±XX
    const QString e = QString::number(std::fabs(x), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    // For 1.005 with 2 decimals, digits is "100500000000000" and point is 1. Then keep is 3, the
    // digit there is 5, and "100" rounds up to "101", shown as "1.01".
    qsizetype point = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
    // Small values get zeros in front so that one digit stands before the separator: 0.05 has
    // exponent -2, so point is -1 and two zeros are added, giving "005...".
    if (point < 1) {
        digits.prepend(QString(1 - point, QLatin1Char('0')));
        point = 1;
    }
    const qsizetype keep = point + decimals;
    // The digit at index keep decides the rounding, so the text must reach at least one place
    // beyond what is kept.
    if (digits.size() < keep + 1) digits.append(QString(keep + 1 - digits.size(), QLatin1Char('0')));
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        // The carry runs left through the nines. 9.99 with 1 decimal keeps "99", which turns into
        // "00"; a 1 goes in front and point moves to 2, giving "10.0".
        qsizetype i = keep - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9')) digits[i--] = QLatin1Char('0');
        if (i >= 0) {
            digits[i] = QChar(digits[i].unicode() + 1);
        } else {
            digits.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString intPart = digits.left(point);
    while (intPart.size() > 1 && intPart[0] == QLatin1Char('0')) intPart.remove(0, 1);
    // Checked after rounding, so that -0.004 with 2 decimals shows "0.00" without a minus sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    QString r = (x < 0 && !zero ? QStringLiteral("-") : QString()) + intPart;
    if (decimals > 0) r += sep + digits.mid(point);
    return r;
}

namespace {
qint64 RoundToInt64(double x) {
    const double r = RoundHalfEven(x);
    // The literal is rounded to 2^63 as a double, the first value that no longer fits; converting
    // it or more to qint64 would be undefined.
    if (r >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}
} // namespace

QString RoundedDecText(double x) { return QString::number(RoundHalfEven(x), 'f', 0); }

QString RoundedHexText(double x) {
    const qint64 v = RoundToInt64(x);
    if (v >= 0) return QString::number(v, 16).toUpper();
    // Negative values within the int range take 32 bits, so -1 gives "FFFFFFFF"; lower ones need
    // all 64.
    if (v >= std::numeric_limits<qint32>::min()) return QString::number(static_cast<quint32>(v), 16).toUpper();
    return QString::number(static_cast<quint64>(v), 16).toUpper();
}

int TruncToInt(double x) {
    // Infinities and NaN give 0, not the limits of the range.
    if (!std::isfinite(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 2147483647.0) return std::numeric_limits<int>::max();
    if (t <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

QChar TypedChar(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    default: break;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return {};
    if (mods & Qt::ControlModifier) {
        // Letters map to their place in the alphabet: Ctrl+C gives 3, Ctrl+V gives 22.
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return QChar(e->key() - Qt::Key_A + 1);
        return {};
    }
    const QString t = e->text();
    // A text of several UTF-16 units does not fit one QChar, so it counts as typing none and
    // passes the filters by.
    if (t.size() == 1 && t[0].isPrint()) return t[0];
    return {};
}

} // namespace ksm

// ---- TKsmCustomEdit ----------------------------------------------------------

namespace {
std::function<void()>& beepHook() {
    static std::function<void()> hook;
    return hook;
}
bool IsDialogKey(QChar c) { return c == QChar(13) || c == QChar(27); }
} // namespace

TKsmCustomEdit::TKsmCustomEdit(QWidget* parent) : QLineEdit(parent) {
    // The boxes take no dropped text: a drop would pass by the filters.
    setAcceptDrops(false);
    setAlignment(taLeftJustify);
    // The lambda calls Change() virtually, so a subclass's override runs for each change once the
    // object is built.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TKsmCustomEdit::setAlignment(TAlignment a) {
    m_alignment = a;
    const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    QLineEdit::setAlignment(h | Qt::AlignVCenter);
}

void TKsmCustomEdit::Beep() {
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

// Hands back the hook it replaces, so that the caller can restore it afterwards. An empty hook
// brings back the application's beep.
std::function<void()> TKsmCustomEdit::setBeepHook(std::function<void()> hook) {
    std::function<void()> old = std::move(beepHook());
    beepHook() = std::move(hook);
    return old;
}

bool TKsmCustomEdit::KeyDown(QKeyEvent*) { return false; }

bool TKsmCustomEdit::KeyPress(QChar&) { return false; }

void TKsmCustomEdit::DoEnter(Qt::FocusReason) {
    // With the left button down the click is placing the cursor, and selecting everything would
    // get in its way.
    if (m_autoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

void TKsmCustomEdit::DoExit() {}

void TKsmCustomEdit::Change() { emit OnChange(this); }

void TKsmCustomEdit::keyPressEvent(QKeyEvent* e) {
    // Handlers get this local copy by reference. Only 0 has an effect; another key code written
    // here changes nothing, since the event itself is passed on.
    int key = e->key();
    emit OnKeyDown(this, key, e->modifiers());
    if (key == 0 || KeyDown(e)) {
        e->accept();
        return;
    }
    const QChar typed = ksm::TypedChar(e);
    if (!typed.isNull()) {
        QChar c = typed;
        const bool handled = KeyPress(c);
        // A character that the filter has already cleared is not offered to the handlers.
        if (!c.isNull()) emit OnKeyPress(this, c);
        if (c.isNull()) {
            if (!handled && IsDialogKey(typed))
                e->ignore();  // the window's default or cancel button acts
            else
                e->accept();
            return;
        }
        if (c != typed) {
            // The event still carries the original character, so the replacement is inserted by
            // hand and the event stops here. insert() does not look at the read-only state, hence
            // the check.
            if (!isReadOnly()) insert(QString(c));
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
    // Even after the line edit has dealt with Enter or Escape, the event is left unaccepted so
    // that it goes on to the parent and the window's buttons.
    if (IsDialogKey(typed)) e->ignore();
}

void TKsmCustomEdit::keyReleaseEvent(QKeyEvent* e) {
    int key = e->key();
    emit OnKeyUp(this, key, e->modifiers());
    if (key == 0) {
        e->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(e);
}

void TKsmCustomEdit::focusInEvent(QFocusEvent* e) {
    const Qt::FocusReason r = e->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason) {
        // The line edit would select everything itself here; DoEnter decides.
        QFocusEvent other(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&other);
    } else {
        QLineEdit::focusInEvent(e);
    }
    // Getting the focus back with the window, or from a closing popup, is no entering.
    if (m_entered) return;
    m_entered = true;
    DoEnter(r);
    emit OnEnter(this);
}

void TKsmCustomEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    const Qt::FocusReason r = e->reason();
    // Leaving for another window or a popup keeps m_entered set, so that the return does not run
    // DoEnter() again.
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || !m_entered) return;
    m_entered = false;
    DoExit();
    emit OnExit(this);
}

void TKsmCustomEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // A press that is dragged out of the box and released there is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit OnClick(this);
}

void TKsmCustomEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    emit OnDblClick(this);
}
