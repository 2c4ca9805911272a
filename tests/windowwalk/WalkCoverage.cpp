/*
 * Finds the window classes by matching declarations in the source text, and holds them against
 * what the walk covers. SourceTexts reads a folder into texts, WindowClassesIn turns such texts
 * into class names, and CoverageFaults compares the names with the walked classes and the stated
 * reasons. The functions share no state, and an empty result of the last one means that each class
 * has either rows or a reason, but not both.
 */
#include "WalkCoverage.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

QStringList WindowClassesIn(const QMap<QString, QString>& sources) {
    // "class Name [final] : public Base" (the first base decides).
    static const QRegularExpression declaration(
        QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*(?:public\s+)?([\w:]+))"));
    QMap<QString, QString> baseOf;
    for (const QString& text : sources)
        for (auto it = declaration.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A class name met again replaces the earlier base, so the last match in file name
            // order counts.
            baseOf.insert(m.captured(1), m.captured(2));
        }
    QSet<QString> windows{QStringLiteral("QDialog"), QStringLiteral("QMdiSubWindow"), QStringLiteral("QMainWindow")};
    QSet<QString> found;
    // A class derived from a window class is one too, however deep.
    for (bool grew = true; grew;) {
        // The map runs in name order, so a class may come before its base. With "A : Z" and "Z :
        // QDialog", the first pass finds Z, the second A, and the third adds nothing and ends the
        // loop.
        grew = false;
        for (auto it = baseOf.cbegin(); it != baseOf.cend(); ++it) {
            if (found.contains(it.key())) continue;
            // The prefix counts whatever the base is, and classes derived from such a form then
            // count as well.
            if (windows.contains(it.value()) || it.key().startsWith(QLatin1String("Tfrm"))) {
                found.insert(it.key());
                windows.insert(it.key());
                grew = true;
            }
        }
    }
    QStringList out(found.cbegin(), found.cend());
    out.sort();
    return out;
}

QMap<QString, QString> SourceTexts(const QString& folder) {
    QMap<QString, QString> out;
    QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        // A file that cannot be opened is left out without a message.
        if (f.open(QIODevice::ReadOnly)) out.insert(file, QString::fromUtf8(f.readAll()));
    }
    return out;
}

QStringList CoverageFaults(const QStringList& classes, const QSet<QString>& walked,
                           const QMap<QString, QString>& reasons) {
    QStringList out;
    for (const QString& c : classes) {
        const bool row = walked.contains(c), reason = reasons.contains(c);
        if (!row && !reason) out << QStringLiteral("%1 has no row of the walk and no reason for none").arg(c);
        if (row && reason) out << QStringLiteral("%1 has rows and a reason for none").arg(c);
    }
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        if (!classes.contains(it.key()))
            out << QStringLiteral("%1 has a reason but the sources define no such window").arg(it.key());
    // Catches a row whose class was renamed or removed, which would otherwise seem to cover
    // something.
    for (const QString& c : walked)
        if (!classes.contains(c)) out << QStringLiteral("a row opens %1, a window the sources do not define").arg(c);
    return out;
}
