#pragma once
// Servers on 127.0.0.1 for the upload and mail tests, run on the test's
// thread: the upload service's side of the port-9301 protocol and an SMTP
// server that offers no STARTTLS. Helpers wait for the main window's
// background exchanges while the servers are served.

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class TestUploadServer : public QObject {
public:
    enum class Mode {
        TakeAllAndAnswer,     // reads the whole file, answers one line, closes
        TakeAllAndClose,      // reads the whole file, closes without a line
        CloseAfterGreeting,   // closes as soon as the greeting went out
        // greets in two pieces a moment apart, then as TakeAllAndAnswer
        GreetInPieces,
        NeverGreet,           // reads what comes and says nothing
        // keep the first 100 bytes of the file, then close at once or hold
        // the connection without another word
        KeepSomeAndClose,
        KeepSomeAndHold,
    };
    TestUploadServer(QByteArray greeting, Mode mode);
    quint16 port() const { return m_server.serverPort(); }
    QByteArray received;   // every byte the client sent (kept)
    int connections = 0;
    bool finished = false; // the client's connection is over

private:
    void onData(QTcpSocket* s);
    QTcpServer m_server;
    QByteArray m_greeting;
    Mode m_mode;
    bool m_greeted = false;
};

class TestSmtpServer : public QObject {
public:
    TestSmtpServer();
    quint16 port() const { return m_server.serverPort(); }
    QStringList commands;  // every line the client sent
    int connections = 0;

private:
    QTcpServer m_server;
};

// An HTTP server with one response per request path ("/bicc.csv"); other
// paths get a 404 page.
class TestSiteServer : public QObject {
public:
    TestSiteServer();
    quint16 port() const { return m_server.serverPort(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    void serve(const QByteArray& path, const QByteArray& body) { m_pages[path] = "HTTP/1.0 200 OK\r\n\r\n" + body; }
    QList<QByteArray> paths;  // the path of each request, as sent

private:
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_pages;
};

// Serves this thread's events until `done` or 60 seconds have passed.
bool ServeUntil(const std::function<bool()>& done);
