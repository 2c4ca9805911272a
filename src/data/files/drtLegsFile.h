#pragma once
// Leg files (".mpl"): the recorded legs of the replay opponent, written and
// read as a whole. Little-endian: an int32 count, then per leg the marker
// byte 255, the name's length byte and its bytes (UTF-8, cut to 255 bytes at
// a character boundary; read with the Windows-1252 fallback), the last-visit
// byte (the number of visits - 1; 255 for a leg without visits) and one byte
// per visit (0..180; anything else is written as 0). A leg keeps at most 255
// visits. This unit is the one owner of the format.

#include "match/autoplaybig.h"

#include <QByteArray>
#include <QString>

QByteArray EncodeLegsFile(const TArrLegs& legs);
// The legs of a leg file's bytes. False, with the reason in `error` and
// `legs` untouched, for bytes that end before what their counts promise.
bool DecodeLegsFile(const QByteArray& bytes, TArrLegs& legs, QString* error = nullptr);

// The opponent's legs written to `fileName` (created or replaced whole).
bool SaveLegsFile(const TAutobase& opponent, const QString& fileName, QString* error = nullptr);
// The legs of `fileName` replace the opponent's, unshuffled (see
// TAutobase::SetLegsFromFile). A file that cannot be read or is not a leg
// file leaves the opponent as it was and gives false with the reason.
bool LoadLegsFile(TAutobase& opponent, const QString& fileName, QString* error = nullptr);
