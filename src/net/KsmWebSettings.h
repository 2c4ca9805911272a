#pragma once
// Where the program reaches its web site, its upload service and its mail
// server: values of section Settings, none built into the program but the
// web site's address. The mail password lives in the secret store, never in
// the settings file.

#include <QString>

struct TKsmWebSettings {
    QString WebHost;     // "WebHost": the site with "lv.ver" and the lists ("https://" for TLS)
    QString UploadHost;  // "UploadHost": "name" or "name:port" (port 9301 when none)
    QString MailServer;  // "MailServer": "name" or "name:port" (port 587 when none)
    QString MailAccount; // "MailAccount": login name and sender address
    QString MailTo;      // "MailTo": the maker's address
    void Load();
};

// Splits "name[:port]" into its parts; false when the text is not a plain host.
bool SplitHostPort(const QString& text, quint16 defaultPort, QString& host, quint16& port);

// The mail password from the secret store; without one, asked once per run
// (hidden input) and kept there. Empty when none is to be had.
QString MailPassword(const QString& account, const QString& server);
// Forgets that the mail password was asked in this run (tests).
void ResetMailPasswordAskedForTests();
