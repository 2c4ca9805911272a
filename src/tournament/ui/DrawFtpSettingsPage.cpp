/*
 * Carries the four values of an FTP target between edit fields and storage. LoadSettings and
 * cmdSaveFtpClick each work on a short-lived TKsmFTP of their own, so between a load and a save
 * the edits are the only copy the page holds. FieldsComplete reads those same edits and therefore
 * judges what is typed, not what is stored.
 */
#include "tournament/ui/DrawFtpSettingsPage.h"

#include "net/drtObjects_FTP.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    cmdSaveFtp = new QPushButton(QStringLiteral("Save"), this);
    cmdSaveFtp->setObjectName(QStringLiteral("cmdSaveFtp"));
    form->addRow(QString(), cmdSaveFtp);
    connect(cmdSaveFtp, &QPushButton::clicked, this, [this] { cmdSaveFtpClick(); });
    lay->addStretch(1);
}

void TDrawFtpSettingsPage::LoadSettings() {
    TKsmFTP ftp;
    ftp.Load();
    // Load alone does not cover the password, which has its own call here and again on saving.
    ftp.LoadPassword();
    edtHost->setText(ftp.FHost);
    edtUser->setText(ftp.FUser);
    edtPwd->setText(ftp.FPassword);
    edtPath->setText(ftp.FPath);
}

void TDrawFtpSettingsPage::cmdSaveFtpClick() {
    // Loaded first, so the live-scoring values stored beside these stay.
    TKsmFTP ftp;
    ftp.Load();
    ftp.SetHost(edtHost->text());
    ftp.SetUser(edtUser->text());
    ftp.SetPassword(edtPwd->text());
    ftp.SetPath(edtPath->text());
    ftp.Save();
    ftp.SavePassword();
}

// The path may stay empty. Text is not trimmed, so a single space in the host counts as filled in.
bool TDrawFtpSettingsPage::FieldsComplete() const {
    return !edtHost->text().isEmpty() && !edtUser->text().isEmpty() && !edtPwd->text().isEmpty();
}
