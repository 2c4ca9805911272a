#pragma once
// The start-up version check: the version the web site offers in "lv.ver"
// and whether it is newer than the running one.

#include <QByteArray>
#include <QString>
#include <array>

// A.B.C.D as A shl 24 or B shl 16 or C shl 8 or D; a part that is no number
// counts 0, missing parts are 0, parts after the fourth are ignored. Parts
// are not masked: a part of 256 or more spills into the next one, which is
// why versions are compared with IsNewerVersion, never by this value.
qint32 VersionToInt(const QString& text);
// The first four parts, as VersionToInt reads them.
std::array<qint64, 4> VersionParts(const QString& text);
// True when `offered` is strictly newer than `current`, part by part.
bool IsNewerVersion(const QString& current, const QString& offered);

// The version a fetched "lv.ver" offers: the trimmed text after the first
// "@@" (at most 255 characters); `current` when there is no "@@".
QString LatestVersionFromResponse(const QByteArray& response, const QString& current);
// Fetches "lv.ver" from `webHost` (blocking: run it off the window's thread).
// `current` when offline or when the file offers none; empty when nothing
// came back (the host could not be reached within 6 seconds, or failed).
QString GetLatestVersion(const QString& webHost, const QString& current);
// The question offering `latest`.
QString UpdateQuestion(const QString& latest);
