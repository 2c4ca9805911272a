/*
 * Prepares names and average font sizes for a display; the caption's length picks a kind, and the
 * kind picks the width factor.
 */
#include "match/drtFloat_Rules.h"

#include <QStringList>

QString FloatName(const QString& fullName) {
    QString name = fullName.toUpper();
    // The longer prefixes come first, as "VAN " alone would match them too and leave "DER" in
    // capitals.
    for (const QString& prefix : {QStringLiteral("VAN DER "), QStringLiteral("VAN DEN "), QStringLiteral("VAN ")}) {
        if (name.startsWith(prefix)) {
            name.replace(0, prefix.size(), prefix.toLower());
            break;
        }
    }
    return name;
}

int FloatAverageKind(const QString& caption) { return caption.size() > 5 ? 3 : 4; }

int FloatAverageFontSize(int width, int kind) {
    return static_cast<int>(width * (kind == 3 ? 0.2074 : 0.2444));
}
