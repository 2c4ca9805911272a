#include "platform/KsmFontFamilies.h"

#include <QFontDatabase>
#include <QStringList>

QString ArialFamily() {
    // Fonts are not installed while the program runs: asked once.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name : {"Arial", "Liberation Sans", "Arimo", "Albany AMT", "Albany"})
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive)) return QString::fromLatin1(name);
        return QStringLiteral("Arial");
    }();
    return family;
}
