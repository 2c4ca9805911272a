/*
 * Runs a command-line tool for its text output and picks single values out of such text by their
 * key.
 */
#include "KsmPdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString RunPdfTool(const QString& tool, const QStringList& args) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return {};
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfInfoValue(const QString& info, const QString& key) {
    // Escaping lets signs in the key match as themselves; multiline mode makes ^ and $ hold at
    // each line.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}
