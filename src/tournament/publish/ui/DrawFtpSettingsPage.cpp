#include "tournament/publish/ui/DrawFtpSettingsPage.h"

#include "net/drtObjects_FTP.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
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
    labPlainWarning->setVisible(false);
    form->addRow(QString(), labPlainWarning);
    connect(chkPlainFtp, &QCheckBox::toggled, labPlainWarning, &QWidget::setVisible);
    cmdSaveFtp = new QPushButton(QStringLiteral("Save"), this);
    cmdSaveFtp->setObjectName(QStringLiteral("cmdSaveFtp"));
    form->addRow(QString(), cmdSaveFtp);
    connect(cmdSaveFtp, &QPushButton::clicked, this, [this] { cmdSaveFtpClick(); });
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
    chkPlainFtp->setChecked(ftp.FAllowPlain);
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
}

bool TDrawFtpSettingsPage::FieldsComplete() const {
    return !edtHost->text().isEmpty() && !edtUser->text().isEmpty() && !edtPwd->text().isEmpty();
}

bool TDrawFtpSettingsPage::AllowPlain() const { return chkPlainFtp->isChecked(); }
