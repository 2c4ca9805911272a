/*
 * Runs commands and turns the standard exceptions they throw into message boxes. RunChangeGuarded
 * holds the try block; RunCommandGuarded is the same call with no "not saved" text, and
 * GuardWorkbookExport goes through that guard before reading its outcome.
 */
#include "data/ui/KsmCommandGuard.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmWorkbook.h"
#include "reports/KsmReportDevice.h"

QString CommandErrorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->text();
    if (const auto* print = dynamic_cast<const KsmPrintError*>(&e)) return print->text();
    return QString::fromUtf8(e.what());
}

void ShowCommandError(const std::exception& e) {
    ShowError(CommandErrorText(e));
}

bool RunChangeGuarded(const QString& notSaved, const std::function<void()>& command,
                      const std::function<void()>& onFailure) {
    QString text;
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        text = CommandErrorText(e);
    }
    // Runs outside the catch block, with the text already copied. The recovery gets an empty
    // onFailure of its own, so guarding goes one level deep; its error box comes before the
    // original one.
    if (onFailure) RunCommandGuarded(onFailure, {});
    ShowError(notSaved.isEmpty() ? text : notSaved + QStringLiteral("\n\n") + text);
    return false;
}

bool RunCommandGuarded(const std::function<void()>& command, const std::function<void()>& onFailure) {
    return RunChangeGuarded(QString(), command, onFailure);
}

bool GuardWorkbookExport(const std::function<TWorkbookOutcome()>& write) {
    TWorkbookOutcome outcome;
    // The outcome is tested only when write ran through.
    if (!GuardCommand([&] { outcome = write(); }) || !outcome.Written()) return false;
    if (outcome.CellsRefused) ShowInfo(QStringLiteral("Error in grid data !"));
    if (outcome.NotOpened) ShowInfo(WorkbookNotOpenedText(outcome.FileName));
    return true;
}
