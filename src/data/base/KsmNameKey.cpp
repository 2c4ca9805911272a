#include "data/base/KsmNameKey.h"

#include <algorithm>

QString KsmNameKey(QStringView name) {
    // A name of plain ASCII folds to its lower case: one copy, no detour
    // through code points (most names of a register are such).
    const auto* const begin = reinterpret_cast<const char16_t*>(name.data());
    const char16_t* const end = begin + name.size();
    if (std::all_of(begin, end, [](char16_t c) { return c < 0x80; })) {
        if (name.isEmpty()) return QStringLiteral("");
        QString folded(name.size(), Qt::Uninitialized);
        std::transform(begin, end, reinterpret_cast<char16_t*>(folded.data()),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; });
        return folded;
    }
    // Code point by code point, as QString::compare folds without case: a
    // pair of surrogates is one letter, a surrogate alone stays as it is.
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            const char32_t point = QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1]));
            folded += QStringView(QChar::fromUcs4(point));
            ++i;
        } else {
            folded += QChar(QChar::toCaseFolded(c.unicode()));
        }
    }
    return folded;
}

QVariant KsmNameKeyValue(const QVariant& name) {
    if (name.typeId() != QMetaType::QString) return {};
    const QString text = name.toString();
    if (text.isNull()) return {};
    return KsmNameKey(text);
}
