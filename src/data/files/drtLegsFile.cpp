/*
 * Turns the opponent's recorded legs into bytes and back, and moves those bytes to and from the
 * disk. Encoding has no failure path: what the format has no room for is cut or written as 0.
 * Decoding checks how many bytes are left before each read and collects the legs in a local list,
 * so the caller's legs change only after the last one was read. Saving and loading wrap these two
 * and put the file name into the error message.
 */
#include "data/files/drtLegsFile.h"

#include "data/files/KsmTextFile.h"
#include "platform/KsmDurable.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr unsigned char kMarker = 255;
// Cannot clash with a real leg: 255 visits, the most a leg keeps, are stored as 254.
constexpr unsigned char kNoVisits = 255;
constexpr int kMaxVisits = 255;
// No real leg file comes near this; a bigger file is refused unread.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The UTF-8 bytes of `name`, at most 255 and never a character cut in two.
QByteArray NameBytes(const QString& name) {
    QByteArray out;
    for (int i = 0; i < name.size();) {
        // A surrogate pair is converted as one unit, since half of it has no UTF-8 form of its
        // own. With 254 bytes used, a two-byte character would make 256, so the loop stops there.
        const int len = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray ch = name.mid(i, len).toUtf8();
        if (out.size() + ch.size() > 255) break;
        out += ch;
        i += len;
    }
    return out;
}

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

} // namespace

QByteArray EncodeLegsFile(const TArrLegs& legs) {
    QByteArray out;
    char count[4];
    qToLittleEndian<qint32>(static_cast<qint32>(legs.size()), count);
    out.append(count, 4);
    for (const TThelegs& leg : legs) {
        out.append(static_cast<char>(kMarker));
        const QByteArray name = NameBytes(leg.PlayerName);
        out.append(static_cast<char>(name.size()));
        out.append(name);
        const int visits = static_cast<int>(qMin<qsizetype>(leg.Visits.size(), kMaxVisits));
        // Three visits are stored as 2, and one visit as 0.
        out.append(static_cast<char>(visits == 0 ? kNoVisits : visits - 1));
        for (int i = 0; i < visits; ++i) {
            const int v = leg.Visits[i];
            // A bad value still takes its byte: leaving it out would make the count byte wrong and
            // shift all that follows.
            out.append(static_cast<char>(v >= 0 && v <= 180 ? v : 0));
        }
    }
    return out;
}

bool DecodeLegsFile(const QByteArray& bytes, TArrLegs& legs, QString* error) {
    const QString broken = QStringLiteral("This is not a valid leg file.");
    if (bytes.size() < 4) {
        SetError(error, broken);
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qint64 size = bytes.size();
    const qint32 count = qFromLittleEndian<qint32>(p);
    qint64 pos = 4;
    TArrLegs read;
    if (count > 0) {
        // Each leg takes two bytes at least: the count cannot promise more.
        if (count > (size - pos) / 2) {
            SetError(error, broken);
            return false;
        }
        read.reserve(count);
    }
    for (qint32 n = 0; n < count; ++n) {
        TThelegs leg;
        if (pos >= size) {
            SetError(error, broken);
            return false;
        }
        // The byte is consumed whatever it holds. Without the marker the leg has no name and the
        // last-visit byte comes next, which is why two bytes are the least a leg can take.
        if (p[pos++] == kMarker) {
            if (pos >= size) {
                SetError(error, broken);
                return false;
            }
            const int len = p[pos++];
            if (len > size - pos) {
                SetError(error, broken);
                return false;
            }
            leg.PlayerName = KsmDecodeTextFile(bytes.mid(pos, len));
            pos += len;
        }
        if (pos >= size) {
            SetError(error, broken);
            return false;
        }
        const int last = p[pos++];
        if (last != kNoVisits) {
            // The byte is the last index, not the count: a 2 needs three more bytes.
            if (last + 1 > size - pos) {
                SetError(error, broken);
                return false;
            }
            for (int i = 0; i <= last; ++i) leg.Visits.append(p[pos++]);
        }
        // The index of the last visit, so -1 for a leg without visits.
        leg.LastVisit = static_cast<int>(leg.Visits.size()) - 1;
        read.append(leg);
    }
    legs = read;
    return true;
}

bool SaveLegsFile(const TAutobase& opponent, const QString& fileName, QString* error) {
    QString why;
    if (!ksm::WriteWholeFile(fileName, EncodeLegsFile(opponent.Legs), &why)) {
        SetError(error, QStringLiteral("Cannot write the leg file %1: %2").arg(fileName, why));
        return false;
    }
    return true;
}

bool LoadLegsFile(TAutobase& opponent, const QString& fileName, QString* error) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("Cannot open the leg file %1: %2").arg(fileName, f.errorString()));
        return false;
    }
    if (f.size() > kMaxFileSize) {
        SetError(error, QStringLiteral("%1 is not a valid leg file.").arg(QFileInfo(fileName).fileName()));
        return false;
    }
    TArrLegs legs;
    // The decoder's own reason is not asked for, because the message here names the file.
    if (!DecodeLegsFile(f.readAll(), legs)) {
        SetError(error, QStringLiteral("%1 is not a valid leg file.").arg(QFileInfo(fileName).fileName()));
        return false;
    }
    opponent.SetLegsFromFile(legs);
    return true;
}
