/*
 * Resets the wizard's match values, packs two player ids into one int and takes them apart again,
 * and carries the last-used choices to and from the settings. Load and Save share the same eight
 * value names, so a name changed in one must change in the other or the choice falls back to its
 * default.
 */
#include "data/objects/drtObjects_Setup.h"

#include "data/objects/drtObjects_Registry.h"

// ---- TKsmMatchAgainst --------------------------------------------------------

void TKsmMatchAgainst::Clear() {
    FAllMatches = false;
    FOpponentId = FSide = FMatchId = 0;
    FOpponentId1 = FOpponentId2 = 0;
    FConnectionString.clear();
    FOpponentName.clear();
}

bool TKsmMatchAgainst::SetOpponentIds(int side1Id, int side2Id) {
    if (side1Id < 0 || side1Id > 0xFFFF || side2Id < 0 || side2Id > 0xFFFF) return false;
    // Side 1 id 5 and side 2 id 7 give 7 * 65536 + 5 = 458757. FOpponentId1 and FOpponentId2 are
    // not set here.
    const quint32 packed = (quint32(side2Id) << 16) | quint32(side1Id);
    FOpponentId = static_cast<int>(packed);
    return true;
}

int TKsmMatchAgainst::Side1OpponentId() const { return static_cast<int>(quint32(FOpponentId) & 0xFFFFu); }

// A side 2 id from 32768 up makes the stored int negative; going back to quint32 first makes the
// shift bring in zeros, not sign bits.
int TKsmMatchAgainst::Side2OpponentId() const { return static_cast<int>(quint32(FOpponentId) >> 16); }

// ---- TKsmSetupGame -----------------------------------------------------------

void TKsmSetupGame::Clear() {
    ClearValues();
    FMatchAgainst.Clear();
}

// ---- TKsmLastUsed ------------------------------------------------------------

void TKsmLastUsed::Load(const QString& keyPath, const QString& section) {
    TKsmRegistry reg(keyPath);
    reg.Section = section;
    FPlayAll = reg.ReadBool(QStringLiteral("cfPlayAll"), false);
    FMatchType = reg.ReadInteger(QStringLiteral("cfMatchtype"), 0);
    // One player and a start from 501 are the only defaults that are not zero or false.
    FPlayers = reg.ReadInteger(QStringLiteral("cfPlayers"), 1);
    FPlayerType = reg.ReadInteger(QStringLiteral("cfPlayertype"), 0);
    FLegs = reg.ReadInteger(QStringLiteral("cfLegs"), 0);
    FSets = reg.ReadInteger(QStringLiteral("cfSets"), 0);
    FGameType = reg.ReadInteger(QStringLiteral("cfGameType"), 0);
    FStartFrom = reg.ReadInteger(QStringLiteral("cfStartFrom"), 501);
}

void TKsmLastUsed::Save(const QString& keyPath, const QString& section) const {
    TKsmRegistry reg(keyPath);
    reg.Section = section;
    reg.WriteBool(QStringLiteral("cfPlayAll"), FPlayAll);
    reg.WriteInteger(QStringLiteral("cfMatchtype"), FMatchType);
    reg.WriteInteger(QStringLiteral("cfPlayers"), FPlayers);
    reg.WriteInteger(QStringLiteral("cfPlayertype"), FPlayerType);
    reg.WriteInteger(QStringLiteral("cfLegs"), FLegs);
    reg.WriteInteger(QStringLiteral("cfSets"), FSets);
    reg.WriteInteger(QStringLiteral("cfGameType"), FGameType);
    reg.WriteInteger(QStringLiteral("cfStartFrom"), FStartFrom);
}
