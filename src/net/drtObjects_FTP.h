#pragma once
// The FTP settings of the published pages: host, user, folder, page texts,
// page file name and whether plain FTP is allowed in section Settings; the
// password in the secret store, never written to the settings file.

#include <QString>

class TKsmFTP {
public:
    QString FHost;
    QString FUser;
    QString FPassword;
    QString FPath;
    QString FText;
    QString FHeader;
    QString FFilename;
    // "Allow unencrypted FTP": a server that offers no TLS gets the login,
    // password and files in the clear. Off unless the user turned it on.
    bool FAllowPlain = false;

    // Reads the values with their defaults (header "Kestrum Live Scoring",
    // file name "score.html", plain FTP not allowed). The password is left
    // for LoadPassword, so the keyring is only asked when an upload needs
    // it. One an older settings file still keeps in the clear is moved into
    // the secret store and removed from the file once the store keeps it
    // for good; where no keyring runs it stays in the file, and the user is
    // told so once.
    void Load();
    // Writes the values but the password (see SavePassword).
    void Save() const;
    // The password from the secret store; true when one is set.
    bool LoadPassword();
    // Keeps FPassword in the secret store (an empty one removes it). An old
    // copy in the settings file is removed when the store keeps it for good
    // or when it is not this password.
    void SavePassword() const;
    // Host, user and password are all set.
    bool IsComplete() const;
    // LoadPassword; without a stored password but with host and user: asks
    // for it once per run (hidden input) and keeps the answer in the secret
    // store. True when a password is now set.
    bool AskPasswordOnce();

    void SetHost(const QString& v) { FHost = v; }
    void SetUser(const QString& v) { FUser = v; }
    void SetPassword(const QString& v) { FPassword = v; }
    void SetPath(const QString& v) { FPath = v; }
    void SetText(const QString& v) { FText = v; }
    void SetHeader(const QString& v) { FHeader = v; }
    void SetFilename(const QString& v) { FFilename = v; }
    void SetAllowPlain(bool v) { FAllowPlain = v; }

    // The page file name to write: FFilename when it is a plain file name,
    // else "score.html".
    QString PageFileName() const;
    // A name without folder parts, control characters or a leading dot.
    static bool IsPlainFileName(const QString& name);
    // Forgets that the password was asked in this run (tests).
    static void ResetAskedForTests();
};
