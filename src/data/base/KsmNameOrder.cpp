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
    // The group is the letter of the alphabet the language files it under:
    // everything that begins with it then sorts at or after that letter
    // alone and before that letter followed by the last of all characters
    // ("Ø" with O in German, though no mark can be taken off it; "Ö" a
    // letter of its own after Z in Swedish). Its base letter ("C" of "Ç")
    // is tried first, then the letters A to Z.
    if (letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0) <= u'Z') return letter;
    const QString base = letter.normalized(QString::NormalizationForm_D).left(1);
    QCollator& c = NameCollator();
    const auto filedUnder = [&](const QString& head) {
        return c.compare(letter, head) >= 0 && c.compare(letter, head + QChar(0xFFFF)) < 0;
    };
    if (base != letter && !base.isEmpty() && base.at(0).isLetter() && filedUnder(base)) return base;
    for (char16_t a = u'A'; a <= u'Z'; ++a)
        if (filedUnder(QString(QChar(a)))) return QString(QChar(a));
    return letter;
}
