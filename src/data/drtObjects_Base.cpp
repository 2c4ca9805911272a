/*
 * Gives data objects their message boxes, a readiness test for connections, a name lookup that
 * ignores case and a scoped busy cursor. The boxes go to the shared prompter, directly or through
 * the helpers of drtUtils, and the confirm box turns the button index into a modal result.
 */
#include "data/drtObjects_Base.h"

#include "data/KsmSql.h"
#include "data/drtUtils.h"
#include "platform/KsmPrompter.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
const QString kCaption = QStringLiteral("Kestrum");

void showErrorDialog(const QString& text) { ShowError(text); }
// The captioned boxes of the settings-store module, until it is in the tree.
void errorMessageBox(const QString& text, const QString& caption) {
    ksm::prompter().message(ksm::BoxIcon::Error, caption, text, {QStringLiteral("OK")}, 0, 0);
}
} // namespace

// Validity is tested before openness, so the box names the first cause that applies; quiet
// suppresses the box but not the result.
bool KsmConnectionReady(const QSqlDatabase& db, bool quiet) {
    if (!db.isValid()) {
        if (!quiet) showErrorDialog(QStringLiteral("Connection not assigned !"));
        return false;
    }
    if (!db.isOpen()) {
        if (!quiet) showErrorDialog(QStringLiteral("Connection not connected !"));
        return false;
    }
    return true;
}

void KsmErrorBox(const QString& text, QObject* owner) {
    // The owner is never used as a parent here: its presence only selects the box with the program
    // caption.
    if (owner) errorMessageBox(text, kCaption);
    else showErrorDialog(text);
}

void KsmErrorMessageBox(const QString& text, QObject* owner) {
    Q_UNUSED(owner);
    errorMessageBox(text, kCaption);
}

void KsmInfoBox(const QString& text) { ShowInfo(text); }

int KsmConfirmBox(const QString& text, QObject* owner) {
    Q_UNUSED(owner);
    // OK is the default button, and any answer other than index 0 counts as Cancel.
    const int b = ksm::prompter().message(ksm::BoxIcon::Question, kCaption, text,
                                          {QStringLiteral("OK"), QStringLiteral("Cancel")}, 0, 1);
    return b == 0 ? mrOk : mrCancel;
}

int KsmThreeButtonBox(const QString& yesCaption, const QString& noCaption, const QString& cancelCaption,
                      const QString& text) {
    return AskYesNoCancel(yesCaption, noCaption, cancelCaption, text);
}

bool SameNameNoCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

int FindIdByNameNoCase(const QSqlDatabase& db, const QString& table, const QString& column, const QString& name) {
    // Simple case folding keeps the number of characters, so only rows of
    // the same length (SQLite counts code points) can match.
    const qsizetype codePoints = name.toUcs4().size();
    KsmQuery q(db);
    // SQL only narrows the rows by length; the comparison is left to Qt because SQLite's built-in
    // NOCASE folds ASCII letters alone. Table and column go into the statement as text, so they
    // must be identifiers chosen by the program. The lowest matching ID wins, and 0 means no
    // match.
    q.run(QStringLiteral("SELECT ID, %2 FROM %1 WHERE length(%2) = ? ORDER BY ID").arg(table, column),
          {QVariant::fromValue<qlonglong>(codePoints)});
    while (q.next())
        if (SameNameNoCase(q.asString(column), name)) return q.asInt(QStringLiteral("ID"));
    return 0;
}

KsmWaitCursor::KsmWaitCursor() {
    // Without a GUI application there is no cursor to override. Qt stacks override cursors, so the
    // destructor must pop exactly what was pushed here.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        m_set = true;
    }
}

KsmWaitCursor::~KsmWaitCursor() {
    if (m_set) QGuiApplication::restoreOverrideCursor();
}
