/*
 * Edits the server values in five controls and finds unsaved edits by comparing two snapshots.
 * Shown() reads the controls into a Values, and m_stored holds the one from the last load or save;
 * Modified() compares them and CloseQuery() acts on the answer. LoadSettings() has to run before
 * the page is used, because saving writes what the controls hold, empty ones included. Loading,
 * saving and asking for a password each use a short-lived TKsmFTP, so the controls are the only
 * state that lasts between calls.
 */
#include "tournament/publish/ui/DrawFtpSettingsPage.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/ui/KsmCommandGuard.h"
#include "net/drtObjects_FTP.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The parent owns the edit and deletes it, so the page's plain pointers need no cleanup.
QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

}  // namespace

TDrawFtpSettingsPage::TDrawFtpSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tbFtp"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    edtHost = Edit(this, "edtHost");
    edtUser = Edit(this, "edtUser");
    edtPwd = Edit(this, "edtPwd");
    edtPwd->setEchoMode(QLineEdit::Password);
    edtPath = Edit(this, "edtPath");
    form->addRow(QStringLiteral("Host"), edtHost);
    form->addRow(QStringLiteral("User"), edtUser);
    form->addRow(QStringLiteral("Pwd"), edtPwd);
    form->addRow(QStringLiteral("Path"), edtPath);
    chkPlainFtp = new QCheckBox(QStringLiteral("Allow unencrypted FTP"), this);
    chkPlainFtp->setObjectName(QStringLiteral("chkPlainFtp"));
    form->addRow(QString(), chkPlainFtp);
    labPlainWarning = new QLabel(QStringLiteral("Without encryption the password and the pages are sent readable "
                                                "to anyone on the way to the server."),
                                 this);
    labPlainWarning->setObjectName(QStringLiteral("labPlainWarning"));
    labPlainWarning->setWordWrap(true);
    QPalette warn = labPlainWarning->palette();
    warn.setColor(QPalette::WindowText, QColor(192, 0, 0));
    labPlainWarning->setPalette(warn);
    // The warning shares its place with an empty page, so the place is
    // there whether it shows or not and the Save button below stays put.
    auto* warningPlace = new QStackedWidget(this);
    // The order fixes the indexes: the empty page is 0, shown first to match the unchecked box,
    // and the warning is 1.
    warningPlace->addWidget(new QWidget(warningPlace));
    warningPlace->addWidget(labPlainWarning);
    form->addRow(QString(), warningPlace);
    connect(chkPlainFtp, &QCheckBox::toggled, warningPlace, [warningPlace](bool on) { warningPlace->setCurrentIndex(on ? 1 : 0); });
    cmdSaveFtp = new QPushButton(QStringLiteral("Save"), this);
    cmdSaveFtp->setObjectName(QStringLiteral("cmdSaveFtp"));
    form->addRow(QString(), cmdSaveFtp);
    connect(cmdSaveFtp, &QPushButton::clicked, this, [this] { GuardCommand([this] { cmdSaveFtpClick(); }); });
    lay->addStretch(1);
}

void TDrawFtpSettingsPage::LoadSettings() {
    TKsmFTP ftp;
    ftp.Load();
    ftp.LoadPassword();
    edtHost->setText(ftp.FHost);
    edtUser->setText(ftp.FUser);
    edtPwd->setText(ftp.FPassword);
    edtPath->setText(ftp.FPath);
    // A change of state here fires toggled, so the warning follows the loaded value too.
    chkPlainFtp->setChecked(ftp.FAllowPlain);
    // Taken from the controls and after all five are filled; taken earlier, a freshly loaded page
    // would count as changed.
    m_stored = Shown();
}

void TDrawFtpSettingsPage::cmdSaveFtpClick() {
    // Loaded first, so the live-scoring values stored beside these stay.
    TKsmFTP ftp;
    ftp.Load();
    ftp.SetHost(edtHost->text());
    ftp.SetUser(edtUser->text());
    ftp.SetPassword(edtPwd->text());
    ftp.SetPath(edtPath->text());
    ftp.SetAllowPlain(chkPlainFtp->isChecked());
    ftp.Save();
    ftp.SavePassword();
    // Comes last, so a save step that throws leaves the old snapshot and the page still counts as
    // changed.
    m_stored = Shown();
}

TDrawFtpSettingsPage::Values TDrawFtpSettingsPage::Shown() const {
    // The order must match the fields of Values; four are strings, so a swapped pair would still
    // compile.
    return {edtHost->text(), edtUser->text(), edtPwd->text(), edtPath->text(), chkPlainFtp->isChecked()};
}

bool TDrawFtpSettingsPage::Modified() const { return !(Shown() == m_stored); }

bool TDrawFtpSettingsPage::CloseQuery() {
    if (!Modified()) return true;
    switch (AskYesNoCancel(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"),
                           QStringLiteral("The FTP settings have been changed. Save the changes ?"))) {
    // A save that fails returns false here, which keeps the window open with the edits in it.
    case mrYes: return GuardCommand([this] { cmdSaveFtpClick(); });
    // The controls are not reset, so a second call would ask again.
    case mrNo: return true;
    default: return false;
    }
}

bool TDrawFtpSettingsPage::FieldsComplete() const {
    // The path may be empty; it does not hold up a login.
    return !edtHost->text().isEmpty() && !edtUser->text().isEmpty() && !edtPwd->text().isEmpty();
}

bool TDrawFtpSettingsPage::ReadyToLogIn() {
    if (edtPwd->text().isEmpty()) {
        TKsmFTP ftp;
        ftp.SetHost(edtHost->text().trimmed());
        ftp.SetUser(edtUser->text());
        if (ftp.AskPasswordOnce()) {
            edtPwd->setText(ftp.FPassword);
            // Only the password of the snapshot is renewed: a host edited but not saved still
            // counts as a change.
            m_stored.password = ftp.FPassword;
        }
    }
    return FieldsComplete();
}

bool TDrawFtpSettingsPage::AllowPlain() const { return chkPlainFtp->isChecked(); }
