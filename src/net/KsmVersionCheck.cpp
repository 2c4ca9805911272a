/*
 * Fetches the version on offer, cuts it out of the response and compares it with the running one.
 * VersionParts does the reading for both the comparison and the packed number, so the two treat
 * odd text alike.
 */
#include "net/KsmVersionCheck.h"

#include "data/base/drtUtils_Program.h"
#include "net/drtUtils_Net.h"

#include <QStringList>

std::array<qint64, 4> VersionParts(const QString& text) {
    std::array<qint64, 4> parts{0, 0, 0, 0};
    const QStringList cut = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < cut.size(); ++i) {
        bool ok = false;
        // A part must be a number as a whole: "3b" counts 0, not 3.
        const int v = cut[i].trimmed().toInt(&ok);
        parts[static_cast<size_t>(i)] = ok ? v : 0;
    }
    return parts;
}

qint32 VersionToInt(const QString& text) {
    const auto p = VersionParts(text);
    // Computed unsigned: shifting a negative or large part stays defined.
    const quint32 v = (static_cast<quint32>(p[0]) << 24) | (static_cast<quint32>(p[1]) << 16) |
                      (static_cast<quint32>(p[2]) << 8) | static_cast<quint32>(p[3]);
    return static_cast<qint32>(v);
}

bool IsNewerVersion(const QString& current, const QString& offered) {
    // Arrays compare from the first part on, as numbers: 1.10 is newer than 1.9, and 1.2 equals
    // 1.2.0.0.
    return VersionParts(offered) > VersionParts(current);
}

QString LatestVersionFromResponse(const QByteArray& response, const QString& current) {
    const QString text = QString::fromUtf8(response);
    const qsizetype at = text.indexOf(QLatin1String("@@"));
    if (at < 0) return current;
    return text.mid(at + 2, 255).trimmed();
}

QString GetLatestVersion(const QString& webHost, const QString& current) {
    if (!IsOnline()) return current;
    // The request's own connect time-out is the probe of the web host.
    const auto response = HttpGet(webHost, QStringLiteral("lv.ver"), 6000);
    // Empty, not `current`, so the caller can tell a failed request from no news.
    if (!response || response->isEmpty()) return {};
    return LatestVersionFromResponse(*response, current);
}

QString UpdateQuestion(const QString& latest) {
    return QStringLiteral("A new version of Kestrum (") + latest +
           QStringLiteral(") is now available for download.\r\nBrowse to ") + ProductWebAddress() +
           QStringLiteral(" to download the update ?");
}
