#pragma once
// The client side of the upload service's plain TCP protocol (port 9301):
// "senddb" CR LF, the greeting line "ksmdb", the file's size and the length
// of its name as 4-byte big-endian integers, the name, the file's bytes, and
// one closing line from the server. Blocking with time-outs: a window runs
// it on a worker thread, where the socket is also made and freed. The
// system's sockets serve it: a closed peer ends the exchange with an error,
// never with a signal.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class TKsmUploadClient {
public:
    // Done: the server answered the file with its closing line. Unconfirmed:
    // every byte went out but that line never came (the server closed or
    // kept silent), so nobody knows how much of the file it kept.
    enum class Outcome { NotConnected, WrongGreeting, Failed, Unconfirmed, Done };

    TKsmUploadClient();
    ~TKsmUploadClient();
    TKsmUploadClient(const TKsmUploadClient&) = delete;
    TKsmUploadClient& operator=(const TKsmUploadClient&) = delete;

    // Disconnects when connected, then connects within 6 seconds (the
    // lookup of the name and every address found). False, with ErrorText,
    // when the connection does not come up.
    bool ConnectToServer(const QString& Host, quint16 Port);
    // The exchange on the connected socket; `onGreeted` runs (on this thread)
    // once the server greeted with exactly "ksmdb". Done only when every byte
    // of the file went out and the server then sent its closing line (its
    // words are not looked at), awaited for 5 seconds. Every other outcome
    // leaves ErrorText saying what happened. Disconnects at the end.
    Outcome SendFileToServer(const QString& FileName, const std::function<void()>& onGreeted = {});
    QString ErrorText() const { return m_error; }

private:
    bool ReadLine(QByteArray& line, int timeoutMs);
    bool WriteAll(const QByteArray& bytes);
    void Close();
    int m_socket = -1;
    QByteArray m_received;  // read past the last line
    QString m_failure;      // what the socket last failed with, in words
    QString m_error;
};

// "<folder>/<prefix>yyyymmddhhnnss.zip" (UPLOAD, ANYFILE).
QString UploadArchiveName(const QString& folder, const QString& prefix, const QDateTime& when);
// The login name of the user running the program.
QString LoginName();
// Puts `file` (by its name alone) and an "n.txt" holding LoginName() into
// `archive`. The "n.txt" is made in a temporary folder: a file of that name
// beside `file` is never touched. An archive without "n.txt" still counts.
// False, with `error`, when no archive holding `file` exists afterwards.
bool MakeUploadArchive(const QString& file, const QString& archive, QString* error);
