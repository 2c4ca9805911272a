/*
 * Filters typed keys and turns text into numbers and back for the numeric boxes. The text itself
 * is the value: the readers parse it on each call, and only the SQL copy is stored beside it.
 * KeyPress edits the character it is handed, blanking it or swapping it, and returns true when the
 * key was acted on here.
 */
#include "controls/NumEdit.h"

#include <QMetaMethod>
#include <QTimer>

namespace {
QString WithoutBlanks(const QString& s) {
    QString t = s;
    t.remove(QLatin1Char(' '));
    return t;
}
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;
} // namespace

// ---- TNumEditBase ------------------------------------------------------------

TNumEditBase::TNumEditBase(QWidget* parent) : TKsmCustomEdit(parent) { setText(QStringLiteral("0")); }

bool TNumEditBase::EnterPressed() {
    // Asked before the emit, so a receiver that disconnects itself in its slot still counts.
    const bool heard = isSignalConnected(QMetaMethod::fromSignal(&TNumEditBase::OnEnterPressed));
    emit OnEnterPressed(this);
    return heard;
}

void TNumEditBase::DoEnter(Qt::FocusReason reason) {
    selectAll();
    // A click places the caret after the focus arrived; select once it has.
    if (reason == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] {
            // Focus may have moved on before the event loop gets here.
            if (hasFocus()) selectAll();
        });
}

// ---- TNumEdit ----------------------------------------------------------------

TNumEdit::TNumEdit(QWidget* parent) : TNumEditBase(parent) {}

double TNumEdit::eValue() const {
    double v = 0.0;
    return ksm::TextToFloat(WithoutBlanks(text()), &v) ? v : 0.0;
}

void TNumEdit::setEValue(double x) {
    setText(m_allowDec ? ksm::FloatToStrG(x) : ksm::RoundedDecText(x));
    RefreshValueSQL();
}

int TNumEdit::iValue() const { return ksm::ValInt(WithoutBlanks(text())); }

void TNumEdit::setIValue(int n) {
    if (!m_allowDec) setText(QString::number(n));
    RefreshValueSQL();
}

void TNumEdit::RefreshValueSQL() {
    // Only a real number goes into SQL text: pasted text can hold anything.
    QString t = WithoutBlanks(text());
    if (!ksm::TextToFloat(t, nullptr)) {
        m_valueSQL = QStringLiteral("0");
        return;
    }
    // With a comma as the separator, "1 234,5" is stored as "1234.5".
    t.replace(ksm::DecimalSeparator(), QLatin1Char('.'));
    m_valueSQL = t.replace(QLatin1Char(','), QLatin1Char('.'));
}

void TNumEdit::setMaxValue(double x) {
    m_max = x;
    if (eValue() > x && x > m_min) setEValue(x);
}

void TNumEdit::setMinValue(double x) {
    m_min = x;
    // Pulled up only while the range is not empty. With both bounds still 0, a minimum of 5 leaves
    // a 3 alone; with the maximum set to 10 first, the 3 becomes 5.
    if (eValue() < x && x < m_max) setEValue(x);
}

void TNumEdit::ToggleSign(int caret) {
    const double v = -eValue();
    setEValue(v);
    // A leading minus went or came: the caret stays by the same digit.
    const int p = v > 0 ? caret - 1 : caret + 1;
    // "12" with the caret at 1 becomes "-12" with the caret at 2. The bound is needed because the
    // text is written anew and may be shorter than before.
    setCursorPosition(qBound(0, p, static_cast<int>(text().size())));
}

bool TNumEdit::KeyPress(QChar& Key) {
    const char16_t k = Key.unicode();
    if (k == kBackspace || IsDigit(Key)) return false;
    if (k == kEnter) {
        Key = QChar();
        return EnterPressed();
    }
    if (k == u',' || k == u'.') {
        const QChar sep = ksm::DecimalSeparator();
        Key = m_allowDec && !text().contains(sep) ? sep : QChar();
        return false;
    }
    if (k == u'-') {
        // A selection counts from its start, so in a wholly selected text the minus is typed over
        // it instead of toggling the sign.
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        if (!m_allowNeg || caret == 0) return false;  // typed like any character
        Key = QChar();
        if (!isReadOnly()) ToggleSign(caret);
        return true;
    }
    Key = QChar();
    return false;
}

// ---- TNumberEdit -------------------------------------------------------------

TNumberEdit::TNumberEdit(QWidget* parent) : TNumEditBase(parent) {}

int TNumberEdit::iValue() const { return ksm::ValInt(text()); }

void TNumberEdit::setIValue(int n) { setText(QString::number(n)); }

void TNumberEdit::setMinValue(double x) {
    // Both bounds start at 0, so the maximum goes first: a minimum of 1 is dropped until a maximum
    // above 1 is stored.
    if (x < m_max) m_min = x;
}

void TNumberEdit::setMaxValue(double x) {
    if (x > m_min) m_max = x;
}

bool TNumberEdit::KeyPress(QChar& Key) {
    const char16_t k = Key.unicode();
    if (k == kBackspace || IsDigit(Key)) return false;
    const bool enter = k == kEnter;
    Key = QChar();
    return enter && EnterPressed();
}
