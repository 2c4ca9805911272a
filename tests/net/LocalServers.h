#pragma once
// Servers on 127.0.0.1 for the network tests: an HTTP server that answers
// every request with one canned response, and a small FTP server (one
// account, passive mode, uploads into a folder tree). Both run on the test's
// thread; the blocking client calls run on a worker (RunOffThread).

#include <QByteArray>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Runs `f` on a worker while this thread's event loop serves the servers.
template <class F>
auto RunOffThread(F f) {
    QFutureWatcher<decltype(f())> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(f));
    if (!watcher.isFinished()) loop.exec();
    return watcher.result();
}

class TestHttpServer : public QObject {
public:
    explicit TestHttpServer(QByteArray response);
    quint16 port() const { return m_server.serverPort(); }
    QList<QByteArray> requests;  // each request as received, up to its blank line
    int connections = 0;

private:
    QTcpServer m_server;
    QByteArray m_response;
};

class TestFtpServer : public QObject {
public:
    // Serves `root` for one account.
    TestFtpServer(QString root, QString user, QString password);
    quint16 port() const { return m_control.serverPort(); }
    QStringList commands;  // every command line received (PASS text blanked)
    // As a real server does, a STOR empties its file at once and writes the
    // bytes as they come. With `diskRoom` set only that many more bytes fit
    // on the disk: a store that needs more keeps what fit and fails with
    // 452, as a full disk does. `replyDelayMs` holds each store's replies
    // (to go on, and that it is done) back that long: a slow line.
    qint64 diskRoom = -1;
    int replyDelayMs = 0;
    // Called whenever bytes of a store were written, with the file's path.
    std::function<void(const QString&)> onStoreBytes;

private:
    struct Session;
    void onCommand(Session& s, const QByteArray& line);
    void writeStored(Session& s);
    void finishStore(Session& s);
    QTcpServer m_control;
    QString m_root, m_user, m_password;
    std::shared_ptr<Session> m_session;
};

// An FTP server that offers TLS with a self-signed certificate made for
// "ftp.kestrum.test": a client that checks certificates refuses it during
// the handshake, before any login. Without TLS support in Qt it is not
// listening (port() is 0).
class TestTlsFtpServer : public QObject {
public:
    TestTlsFtpServer();
    quint16 port() const { return m_server ? m_server->serverPort() : 0; }
    QStringList commands;

private:
    std::unique_ptr<QTcpServer> m_server;
};

// An HTTP server on a thread of its own that answers each request with a
// status line and then trickles its body, one byte every `intervalMs`: a
// server that would hold a download for ever. It stops by itself after
// `lifetimeMs` (and at its end); `lastClientGoneMs` tells when the last
// client went away, counted from that client's connection.
class TrickleServer {
public:
    TrickleServer(int intervalMs, int lifetimeMs);
    ~TrickleServer();
    TrickleServer(const TrickleServer&) = delete;
    TrickleServer& operator=(const TrickleServer&) = delete;
    quint16 port() const { return m_port; }
    std::atomic<int> connections{0};
    std::atomic<qint64> lastClientGoneMs{-1};

private:
    void run(int intervalMs, int lifetimeMs);
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
