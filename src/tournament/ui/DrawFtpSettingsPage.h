#pragma once
// The tournament window's "FTP settings" page: the server the draw's web
// page goes to. "Save" keeps host, user and path in the settings and the
// password in the secret store, leaving the live-scoring page's own values
// (header, text, file name) as they were. Uploads use the edits as they
// stand, saved or not.

#include <QWidget>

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

    QLineEdit *edtHost = nullptr, *edtUser = nullptr, *edtPwd = nullptr, *edtPath = nullptr;
    QPushButton* cmdSaveFtp = nullptr;
};
