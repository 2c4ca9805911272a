#include "data/base/KsmNameOrder.h"

#include <QCollator>
#include <QLocale>

namespace {

QCollator MakeNameCollator() {
    QCollator c{QLocale()};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// One collator for each thread (a collator is not shared across threads),
// made anew when the program's locale changes.
QCollator& NameCollator() {
    thread_local QCollator collator = MakeNameCollator();
    if (collator.locale() != QLocale()) collator = MakeNameCollator();
    return collator;
}

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

} // namespace

int ComparePersonNames(QStringView a, QStringView b) { return Sign(NameCollator().compare(a, b)); }

TPersonNameOrder::TPersonNameOrder() : m_collator(MakeNameCollator()) {}

int TPersonNameOrder::Compare(QStringView a, QStringView b) const { return Sign(m_collator.compare(a, b)); }

QCollatorSortKey TPersonNameOrder::Key(const QString& name) const { return m_collator.sortKey(name); }

QString NameLetterGroup(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    // The first letter, a letter outside the basic plane kept whole.
    const int width = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    const QString letter = trimmed.left(width).toUpper();
    // Its base letter ("C" of "Ç") heads the group when the language sorts
    // the two as one letter: everything that begins with the letter then
    // sorts at or after the base letter alone and before the base letter
    // followed by the last of all characters.
    const QString base = letter.normalized(QString::NormalizationForm_D).left(1);
    if (base == letter || base.isEmpty() || !base.at(0).isLetter()) return letter;
    QCollator& c = NameCollator();
    if (c.compare(letter, base) >= 0 && c.compare(letter, base + QChar(0xFFFF)) < 0) return base;
    return letter;
}
