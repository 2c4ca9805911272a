#include "net/KsmUploadClient.h"

#include "data/objects/drtObjects_Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <limits>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 6000;
constexpr int kReadTimeoutMs = 5000;
// A server that takes nothing for this long has stalled.
constexpr int kWriteStallMs = 30000;
constexpr qint64 kChunk = 64 * 1024;

QByteArray BigEndian32(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

} // namespace

TKsmUploadClient::TKsmUploadClient() = default;
TKsmUploadClient::~TKsmUploadClient() = default;

bool TKsmUploadClient::ConnectToServer(const QString& Host, quint16 Port) {
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->abort();
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(Host, Port);
    if (m_socket->waitForConnected(kConnectTimeoutMs)) return true;
    m_error = m_socket->errorString();
    m_socket->abort();
    return false;
}

bool TKsmUploadClient::ReadLine(QByteArray& line, int timeoutMs) {
    while (!m_socket->canReadLine()) {
        if (m_socket->state() != QAbstractSocket::ConnectedState || !m_socket->waitForReadyRead(timeoutMs))
            return false;
    }
    line = m_socket->readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return true;
}

bool TKsmUploadClient::WriteAll(const QByteArray& bytes) {
    if (m_socket->state() != QAbstractSocket::ConnectedState || m_socket->write(bytes) != bytes.size())
        return false;
    // Keep at most a few chunks queued; a failure of the peer shows here.
    while (m_socket->bytesToWrite() > 4 * kChunk)
        if (!m_socket->waitForBytesWritten(kWriteStallMs)) return false;
    return true;
}

TKsmUploadClient::Outcome TKsmUploadClient::SendFileToServer(const QString& FileName,
                                                             const std::function<void()>& onGreeted) {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) return Outcome::NotConnected;
    Outcome outcome = Outcome::WrongGreeting;
    QByteArray greeting;
    if (WriteAll("senddb\r\n") && ReadLine(greeting, kReadTimeoutMs) && greeting == "ksmdb") {
        if (onGreeted) onGreeted();
        outcome = Outcome::Failed;
        QFile file(FileName);
        const QByteArray name = QFileInfo(FileName).fileName().toUtf8();
        if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<qint32>::max()) {
            m_error = QStringLiteral("Cannot read %1").arg(FileName);
        } else {
            const qint64 size = file.size();
            qint64 sent = 0;
            bool ok = WriteAll(BigEndian32(static_cast<qint32>(size)) + BigEndian32(static_cast<qint32>(name.size())) +
                               name);
            while (ok && sent < size) {
                const QByteArray chunk = file.read(kChunk);
                if (chunk.isEmpty()) break;  // the file shrank or could not be read
                ok = WriteAll(chunk);
                if (ok) sent += chunk.size();
            }
            while (ok && m_socket->bytesToWrite() > 0) ok = m_socket->waitForBytesWritten(kWriteStallMs);
            if (ok && sent == size) {
                QByteArray closing;
                ReadLine(closing, kReadTimeoutMs);  // a missing closing line is no failure
                outcome = Outcome::Done;
            } else {
                m_error = sent == size ? m_socket->errorString() : QStringLiteral("The upload broke off after %1 of %2 bytes: %3")
                                                                      .arg(sent)
                                                                      .arg(size)
                                                                      .arg(m_socket->errorString());
            }
        }
    }
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->abort();
    }
    return outcome;
}

QString UploadArchiveName(const QString& folder, const QString& prefix, const QDateTime& when) {
    return QDir(folder).filePath(prefix + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".zip"));
}

QString LoginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool MakeUploadArchive(const QString& file, const QString& archive, QString* error) {
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("File %1 not found").arg(file);
        return false;
    }
    TKsmZip zip;
    zip.SetArchiveName(archive);
    if (!zip.SetFileName(file) || !QFileInfo::exists(archive)) {
        *error = zip.ErrorText().isEmpty() ? QStringLiteral("Cannot write %1").arg(archive) : zip.ErrorText();
        return false;
    }
    QTemporaryDir temp;
    if (temp.isValid()) {
        const QString note = temp.filePath(QStringLiteral("n.txt"));
        QFile f(note);
        if (f.open(QIODevice::WriteOnly) && f.write(LoginName().toUtf8()) >= 0) {
            f.close();
            zip.SetFileName(note);
        }
    }
    return true;
}
