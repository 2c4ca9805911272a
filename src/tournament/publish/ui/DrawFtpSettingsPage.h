#pragma once
// The tournament window's "FTP settings" page: the server the draw's web
// page goes to. "Save" keeps host, user, path and "Allow unencrypted FTP" in
// the settings and the password in the secret store, leaving the
// live-scoring page's own values (header, text, file name) as they were.
// Uploads use the controls as they stand, saved or not; a password left
// out comes from the keyring or is asked once per run. While plain FTP is
// allowed a warning under the box says the password is sent readable; its
// place is kept while it is hidden, so the Save button never moves. Edits
// not saved are asked about before the window closes.

#include <QString>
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
    // Before an upload: a password the box lacks is taken from the secret
    // store or, where no keyring keeps it, asked once per run, and shown in
    // the box as a loaded one is (not a change to save). Then FieldsComplete.
    bool ReadyToLogIn();
    // "Allow unencrypted FTP" as it stands.
    bool AllowPlain() const;
    // Whether the controls differ from what was loaded or last saved.
    bool Modified() const;
    // Before the window closes: with changed values, asks whether to save
    // them (Yes saves, No drops them); false when the user cancels or the
    // save failed, and the window stays open.
    bool CloseQuery();

    QLineEdit *edtHost = nullptr, *edtUser = nullptr, *edtPwd = nullptr, *edtPath = nullptr;
    QCheckBox* chkPlainFtp = nullptr;
    QLabel* labPlainWarning = nullptr;
    QPushButton* cmdSaveFtp = nullptr;

private:
    struct Values {
        QString host, user, password, path;
        bool allowPlain = false;
        bool operator==(const Values&) const = default;
    };
    Values Shown() const;
    Values m_stored;  // as loaded or last saved
};
