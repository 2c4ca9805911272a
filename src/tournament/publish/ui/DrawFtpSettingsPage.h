#pragma once
// The tournament window's "FTP settings" page: the server the draw's web
// page goes to. "Save" keeps host, user, path and "Allow unencrypted FTP" in
// the settings and the password in the secret store, leaving the
// live-scoring page's own values (header, text, file name) as they were.
// Uploads use the controls as they stand, saved or not. While plain FTP is
// allowed a warning under the box says the password is sent readable.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDrawFtpSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit TDrawFtpSettingsPage(QWidget* parent = nullptr);

    // Fills the four edits from the stored values.
    void LoadSettings();
    void cmdSaveFtpClick();
    // Host, user and password are all filled in.
    bool FieldsComplete() const;
    // "Allow unencrypted FTP" as it stands.
    bool AllowPlain() const;

    QLineEdit *edtHost = nullptr, *edtUser = nullptr, *edtPwd = nullptr, *edtPath = nullptr;
    QCheckBox* chkPlainFtp = nullptr;
    QLabel* labPlainWarning = nullptr;
    QPushButton* cmdSaveFtp = nullptr;
};
