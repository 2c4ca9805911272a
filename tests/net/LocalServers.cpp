#include "LocalServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

TestHttpServer::TestHttpServer(QByteArray response) : m_response(std::move(response)) {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            ++connections;
            auto buffer = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                buffer->append(s->readAll());
                if (!buffer->contains("\r\n\r\n")) return;
                requests << *buffer;
                s->write(m_response);
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

struct TestFtpServer::Session {
    QPointer<QTcpSocket> control;
    std::unique_ptr<QTcpServer> passive;
    QPointer<QTcpSocket> data;
    QByteArray received, lineBuffer;
    bool dataClosed = false;
    QString user;
    bool loggedIn = false;
    QString cwd = QStringLiteral("/");
    QString storing;  // file name of a STOR in progress
};

TestFtpServer::TestFtpServer(QString root, QString user, QString password)
    : m_root(std::move(root)), m_user(std::move(user)), m_password(std::move(password)) {
    m_control.listen(QHostAddress::LocalHost);
    connect(&m_control, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* sock = m_control.nextPendingConnection()) {
            auto s = std::make_shared<Session>();
            s->control = sock;
            m_session = s;
            connect(sock, &QTcpSocket::readyRead, this, [this, s] {
                s->lineBuffer += s->control->readAll();
                qsizetype eol;
                while ((eol = s->lineBuffer.indexOf("\r\n")) >= 0) {
                    const QByteArray line = s->lineBuffer.left(eol);
                    s->lineBuffer.remove(0, eol + 2);
                    onCommand(*s, line);
                    if (!s->control) return;
                }
            });
            connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
            sock->write("220 test server ready\r\n");
        }
    });
}

void TestFtpServer::onCommand(Session& s, const QByteArray& line) {
    const qsizetype blank = line.indexOf(' ');
    const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
    const QString arg = blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1));
    commands << (verb == "PASS" ? QStringLiteral("PASS ***") : QString::fromUtf8(line));
    auto reply = [&s](const QByteArray& r) { s.control->write(r + "\r\n"); };
    // The folder of `path` inside the served tree, or empty when outside or missing.
    auto resolve = [this, &s](const QString& path) -> QString {
        const QString virt = QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : s.cwd + QLatin1Char('/') + path);
        if (virt.startsWith(QLatin1String("/.."))) return {};
        return virt;
    };
    if (verb == "USER") {
        s.user = arg;
        reply("331 password please");
    } else if (verb == "PASS") {
        s.loggedIn = s.user == m_user && arg == m_password;
        reply(s.loggedIn ? "230 logged in" : "530 login incorrect");
    } else if (!s.loggedIn && verb != "QUIT") {
        reply(verb == "AUTH" ? "502 not offered" : "530 not logged in");
    } else if (verb == "PWD") {
        reply("257 \"" + s.cwd.toUtf8() + "\"");
    } else if (verb == "CWD") {
        const QString virt = resolve(arg);
        if (!virt.isEmpty() && QFileInfo(m_root + virt).isDir()) {
            s.cwd = virt;
            reply("250 ok");
        } else {
            reply("550 no such folder");
        }
    } else if (verb == "TYPE") {
        reply("200 type set");
    } else if (verb == "EPSV" || verb == "PASV") {
        if (s.passive) s.passive.release()->deleteLater();
        s.passive = std::make_unique<QTcpServer>();
        s.passive->listen(QHostAddress::LocalHost);
        s.dataClosed = false;
        s.received.clear();
        Session* sp = &s;
        connect(s.passive.get(), &QTcpServer::newConnection, this, [this, sp] {
            sp->data = sp->passive->nextPendingConnection();
            connect(sp->data, &QTcpSocket::readyRead, this, [sp] { sp->received += sp->data->readAll(); });
            connect(sp->data, &QTcpSocket::disconnected, this, [this, sp] {
                sp->received += sp->data->readAll();
                sp->dataClosed = true;
                sp->data->deleteLater();
                finishStore(*sp);
            });
        });
        const quint16 p = s.passive->serverPort();
        if (verb == "EPSV") reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(p) + "|)");
        else
            reply("227 Entering Passive Mode (127,0,0,1," + QByteArray::number(p / 256) + ',' +
                  QByteArray::number(p % 256) + ')');
    } else if (verb == "STOR") {
        if (!s.passive) {
            reply("425 no data connection");
            return;
        }
        s.storing = arg;
        reply("150 ok to send");
        finishStore(s);
    } else if (verb == "QUIT") {
        reply("221 bye");
        s.control->disconnectFromHost();
    } else {
        reply("502 not implemented");
    }
}

void TestFtpServer::finishStore(Session& s) {
    if (s.storing.isEmpty() || !s.dataClosed) return;
    QFile f(m_root + s.cwd + QLatin1Char('/') + s.storing);
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(s.received) == s.received.size();
    f.close();
    s.storing.clear();
    // Called from the data socket's own signal: the server goes later.
    if (s.passive) s.passive.release()->deleteLater();
    if (s.control) s.control->write(ok ? "226 stored\r\n" : "451 cannot store\r\n");
}
