#pragma once
// One mail with one attached file, sent by SMTP (libcurl). The connection
// must switch to TLS (STARTTLS, certificate checked) before anything else:
// a server that does not offer it gets no login and no message.

#include <QString>

struct TKsmMailJob {
    QString Server;     // "name" or "name:port" (port 587 when none)
    QString Account;    // login name and sender address
    QString Password;
    QString Recipient;
    QString Subject;
    QString Body;
    QString Attachment; // attached when the file exists
    int ConnectTimeoutMs = 2000;
};

// Sends the mail (blocking: run it off the window's thread). Empty when it
// was sent, else the text that says why not. The password is never part of
// the text.
QString SendMail(const TKsmMailJob& job);
// A plain mail address (no blanks, brackets, quotes or control characters).
bool IsPlainMailAddress(const QString& address);
