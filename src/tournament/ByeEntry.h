#pragma once
// The bye: the entry id that stands for "no opponent" wherever a knock-out
// box, a round-robin group or a draw list stores an entry id (Draw.PlayerId
// and the round-robin lines keep it as it is), shown as "bye". A match with a
// bye is never played; the other side moves on.

#include <QString>

constexpr int kByeId = 999999;
inline const QString kByeText = QStringLiteral("bye");

constexpr bool IsBye(int entryId) { return entryId == kByeId; }
// A register entry (player, pair, triple or team): neither empty nor the bye.
constexpr bool IsRealEntry(int entryId) { return entryId >= 1 && entryId < kByeId; }
