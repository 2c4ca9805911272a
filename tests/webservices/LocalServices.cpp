/*
 * Plays the far side of an upload, a mail connection and a web request on the loopback address, so
 * that tests need no outside network. Each constructor starts listening and hooks up the handlers,
 * which collect what arrives in members the test can read. Nothing is accepted or answered unless
 * the event loop runs, and ServeUntil keeps it running until the test's condition holds.
 */
#include "LocalServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <memory>

TestUploadServer::TestUploadServer(QByteArray greeting, Mode mode) : m_greeting(std::move(greeting)), m_mode(mode) {
    // No port is given, so the system picks a free one and servers cannot clash.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            ++connections;
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                // Bytes may still be unread when the connection ends, so they are collected before
                // finished is set.
                received += s->readAll();
                finished = true;
                s->deleteLater();
            });
        }
    });
}

// Data arrives in pieces of any size, so each call looks at all that has been received so far and
// returns until the next part is complete.
void TestUploadServer::onData(QTcpSocket* s) {
    received += s->readAll();
    if (!m_greeted) {
        if (!received.contains('\n') || m_mode == Mode::NeverGreet) return;
        m_greeted = true;
        if (m_mode == Mode::GreetInPieces) {
            const qsizetype half = m_greeting.size() / 2;
            s->write(m_greeting.left(half));
            s->flush();
            // The socket is the timer's context, so the second half is dropped if the socket is
            // deleted within the 100 ms.
            QTimer::singleShot(100, s, [s, rest = m_greeting.mid(half) + "\n"] { s->write(rest); });
            return;
        }
        s->write(m_greeting + "\n");
        if (m_mode == Mode::CloseAfterGreeting) {
            s->flush();
            s->close();  // unread data makes the system reset the connection
        }
        return;
    }
    // "senddb\r\n", size, name length, name, file.
    constexpr qsizetype head = 8;
    // The command takes 8 bytes and the two big-endian numbers 4 each, so the name starts at byte
    // 16. A name of 5 bytes and a file of 100 are complete at 121.
    if (received.size() < head + 8) return;
    const qint32 size = qFromBigEndian<qint32>(received.constData() + head);
    const qint32 nameLength = qFromBigEndian<qint32>(received.constData() + head + 4);
    if (m_mode == Mode::KeepSomeAndClose || m_mode == Mode::KeepSomeAndHold) {
        constexpr qsizetype kept = 100;
        if (received.size() < head + 8 + nameLength + kept) return;
        received.truncate(head + 8 + nameLength + kept);
        if (m_mode == Mode::KeepSomeAndHold) {
            // With a full read buffer Qt stops reading, so the sender's data backs up while the
            // connection stays open.
            s->setReadBufferSize(1);  // takes nothing more, says nothing
            disconnect(s, &QTcpSocket::readyRead, this, nullptr);
            return;
        }
        s->abort();
        finished = true;
        return;
    }
    if (received.size() < head + 8 + nameLength + size) return;
    if (m_mode == Mode::TakeAllAndAnswer || m_mode == Mode::GreetInPieces) s->write("thanks\n");
    s->disconnectFromHost();
}

TestSmtpServer::TestSmtpServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            ++connections;
            // Each connection has its own buffer, kept alive by the handler that captures it.
            auto buffer = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                buffer->append(s->readAll());
                qsizetype eol;
                // One read may bring several commands or only part of one. Whole lines are
                // answered in turn and the rest waits.
                while ((eol = buffer->indexOf("\r\n")) >= 0) {
                    const QByteArray line = buffer->left(eol);
                    buffer->remove(0, eol + 2);
                    commands << QString::fromUtf8(line);
                    const QByteArray verb = line.left(4).toUpper();
                    if (verb == "EHLO") s->write("250-test.local\r\n250-AUTH LOGIN PLAIN\r\n250 SIZE 10000000\r\n");
                    else if (verb == "HELO") s->write("250 test.local\r\n");
                    else if (verb == "QUIT") {
                        s->write("221 bye\r\n");
                        s->disconnectFromHost();
                        return;
                    } else s->write("502 not here\r\n");
                }
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            s->write("220 test.local ESMTP\r\n");
        }
    });
}

TestSiteServer::TestSiteServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                buffer->append(s->readAll());
                if (!buffer->contains("\r\n\r\n")) return;
                // "GET /a HTTP/1.1" gives "/a", and a line without a second word gives an empty
                // path.
                const QByteArray path = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
                paths << path;
                s->write(m_pages.value(path, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n"
                                             "<html>not here</html>"));
                // Closes only after the answer has been written, and the close marks its end,
                // since no length is sent with the 404 page.
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

// Gives up after 60 seconds and returns false, so a condition that never holds fails the test
// instead of hanging it.
bool ServeUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // One more pass handles events that were queued while the condition became true.
    QCoreApplication::processEvents();
    return true;
}
