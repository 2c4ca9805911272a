/*
 * Loads what a scoring window shows and keeps for the two sides of a match. LoadSetupSides and
 * LoadFixtureSides choose by match type, and the former also by game type, which helper fills each
 * side: a player, a pair, a team of four or a county entry. MakeTitle comes last because it joins
 * the title names the helpers have set. LoadPickedSide stands apart and gives just the tag and two
 * texts for one picked side.
 */
#include "data/objects/drtMatchStartSides.h"

#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"

namespace {

// A player no longer in the register gives an empty side; `found` says so.
TStartSide PlayerSide(int id, bool lastNameCaption, bool withTeamId, bool quiet, bool& found) {
    // When the load fails, the side goes back with its defaults, so even playerId does not carry
    // the id that was asked for. The callers note this in missingPlayer and go on with the other
    // side.
    TStartSide s;
    TKsmPlayer p;
    p.SetConnection(SharedDb());
    found = p.LoadById(id, 0, quiet);
    if (!found) return s;
    s.caption = lastNameCaption ? p.FLastName : p.FName;
    s.header = s.country = p.FTeam.FName;
    if (withTeamId) s.teamId = p.FTeam.FId;
    // The grid name and the title follow the caption, so with last name captions they are last
    // names as well. fullName is the last name in either case.
    s.gridName = s.caption;
    s.playerId = s.labelTag = id;
    s.fullName = p.FLastName;
    s.setsSoundName = true;
    s.soundName = p.FSoundFile;
    s.titleName = s.gridName;
    return s;
}

std::shared_ptr<TKsmTeamData> LoadEntry(int id, TTeamTableKind kind) {
    auto entry = std::make_shared<TKsmTeamData>();
    entry->SetConnection(SharedDb());
    entry->Load(id, kind, true);
    return entry;
}

// County, super league and celtic cup: the entry's first player throws first.
TStartSide CountySide(const TKsmTeamData& entry, bool titleByDisplayName) {
    TStartSide s;
    s.header = QStringLiteral("(1) %1").arg(entry.FTeam.FDisplayName);
    s.country = entry.FTeam.FDisplayName;
    s.teamId = s.labelTag = entry.FId;
    // An entry without players keeps its header, country and title, while caption, grid name and
    // player id stay at their defaults.
    if (const TKsmPlayer* first = entry.FCount > 0 ? entry.GetPlayer(0) : nullptr) {
        s.gridName = s.caption = first->FName;
        s.playerId = first->FId;
        s.fullName = first->FLastName;
    }
    s.titleName = titleByDisplayName ? entry.FTeam.FDisplayName : entry.FTeam.FName;
    return s;
}

TStartSide PairSide(int id, bool headerByInitials) {
    TStartSide s;
    TKsmPairs pair;
    pair.SetConnection(SharedDb());
    if (!pair.Load(id)) return s;
    // The pair's id stands in for the team and the player id too; the ids of the two people are in
    // pairPlayer1 and pairPlayer2.
    s.labelTag = s.teamId = s.playerId = id;
    s.gridName = s.caption = pair.FTeam.FDisplayName;
    s.pairPlayer1 = pair.FPlayer1.FId;
    s.pairPlayer2 = pair.FPlayer2.FId;
    s.labelAbove = true;
    const TKsmPlayer& a = pair.FPlayer1;
    const TKsmPlayer& b = pair.FPlayer2;
    s.header = headerByInitials ? AbbreviateFirstName(a.FFirstName, a.FLastName) + QLatin1Char('/') +
                                      AbbreviateFirstName(b.FFirstName, b.FLastName)
                                : a.FName + QLatin1Char('/') + b.FName;
    s.fullName = a.FLastName + QLatin1Char('/') + b.FLastName;
    // With initials in the header the title uses the pair's display name, otherwise the two full
    // names.
    s.titleName = headerByInitials ? s.gridName : s.header;
    return s;
}

// A team entry with the player who throws in the loaded game (number n) in its header.
TStartSide TeamSide(const TKsmTeamData& entry, int playerNo, bool fullNameOfPlayer) {
    TStartSide s;
    s.gridName = s.caption = entry.FTeam.FDisplayName;
    s.labelTag = s.teamId = s.playerId = entry.FId;
    // Up to five ids are copied; an entry with four players leaves the fifth at its default.
    for (int i = 0; i < 5; ++i)
        if (i < entry.FCount) s.teamPlayers[i] = entry.GetPlayer(i)->FId;
    // Player numbers count from 1 and GetPlayer from 0, so number 3 reads index 2. Number 0, or
    // one above FCount, gives no player, and the header is then the number with an empty name.
    const TKsmPlayer* player = playerNo >= 1 && playerNo <= entry.FCount ? entry.GetPlayer(playerNo - 1) : nullptr;
    s.header = QStringLiteral("(%1) %2").arg(playerNo).arg(player ? player->FName : QString());
    s.fullName = fullNameOfPlayer ? (player ? player->FLastName : QString()) : entry.FTeam.FDisplayName;
    s.titleName = entry.FTeam.FDisplayName;
    return s;
}

void LoadTeams(TStartSides& r, int side1Id, int side2Id, int playerType, int orderTable, bool fullNameOfPlayer,
               int game = 1) {
    r.team[0] = LoadEntry(side1Id, ttFourPersTeam);
    r.team[1] = LoadEntry(side2Id, ttFourPersTeam);
    r.playOrder = std::make_shared<TKsmTeamOrder>(SharedDb());
    // Both entries must be loaded by now, because a negative player type is replaced by that of
    // the first entry. The play order in turn must be there before TeamSide, which needs the
    // player numbers of this game.
    r.playOrder->LoadPlayOrder(game, playerType < 0 ? r.team[0]->FPlayerType : playerType, orderTable);
    r.side[0] = TeamSide(*r.team[0], r.playOrder->FPlayer1No, fullNameOfPlayer);
    r.side[1] = TeamSide(*r.team[1], r.playOrder->FPlayer2No, fullNameOfPlayer);
}

void MakeTitle(TStartSides& r) {
    r.loaded = true;
    r.title = SidesTitle(r.side[0].titleName, r.side[1].titleName);
}

} // namespace

TStartSides LoadSetupSides(const TSetupValues& setup, bool lastNameCaptions, int teamGame, bool quiet) {
    TStartSides r;
    const int ids[2] = {setup.FSide1Id, setup.FSide2Id};
    // Doubles and team matches are decided by match type alone; the game type chooses the kind of
    // side only for the rest.
    if (setup.FMatchType == mtDoubles) {
        for (int i = 0; i < 2; ++i) r.side[i] = PairSide(ids[i], true);
    } else if (setup.FMatchType == mtTeam) {
        LoadTeams(r, ids[0], ids[1], setup.FPlayerType,
                  setup.FGameType == gtSixNations ? TKsmTeamOrder::SixNationsOrder : TKsmTeamOrder::TeamOfFourOrder,
                  true, teamGame);
    } else {
        switch (setup.FGameType) {
        case gtLegMatch:
        case gtSetMatch:
        case gtPremier:
        case kCricketGameType:
            for (int i = 0; i < 2; ++i) {
                bool found = false;
                r.side[i] = PlayerSide(ids[i], lastNameCaptions, true, quiet, found);
                r.missingPlayer[i] = !found;
            }
            break;
        case gtCounty:
        case gtSuperLeague:
        case gtCelticCup:
            for (int i = 0; i < 2; ++i) {
                r.countyTeam[i] = LoadEntry(ids[i], ttCountyTeam);
                r.side[i] = CountySide(*r.countyTeam[i], setup.FGameType == gtSuperLeague);
            }
            break;
        // Leaves before MakeTitle, so `loaded` is not set and no title is made.
        default: return r;  // singles of a team type: no sides
        }
    }
    MakeTitle(r);
    return r;
}

TStartSides LoadFixtureSides(int side1Id, int side2Id, TMatchType matchType) {
    TStartSides r;
    const int ids[2] = {side1Id, side2Id};
    if (matchType == mtDoubles) {
        for (int i = 0; i < 2; ++i) r.side[i] = PairSide(ids[i], false);
    } else if (matchType == mtTeam) {
        // A fixture gives no player type, so -1 takes it from the first side's entry, and the
        // players named are those of game 1.
        LoadTeams(r, side1Id, side2Id, -1, TKsmTeamOrder::TeamOfFourOrder, false);
    } else {
        for (int i = 0; i < 2; ++i) {
            bool found = false;
            r.side[i] = PlayerSide(ids[i], false, false, false, found);
            r.missingPlayer[i] = !found;
            // Has to follow PlayerSide, which turns the flag on for a player it finds.
            r.side[i].setsSoundName = false;
        }
    }
    MakeTitle(r);
    return r;
}

TWizSide LoadPickedSide(TWizPickKind kind, int id) {
    TWizSide side;
    // Set before the lookup, so a side whose player or pair is not found still carries the picked
    // id, with its caption and header left at their defaults.
    side.tag = id;
    switch (kind) {
    case wpPlayer: {
        TKsmPlayer p;
        p.SetConnection(SharedDb());
        if (!p.LoadById(id)) break;
        side.caption = p.FName;
        side.header = p.FTeam.FName;
        break;
    }
    case wpPair: {
        TKsmPairs pair;
        pair.SetConnection(SharedDb());
        if (!pair.Load(id)) break;
        side.caption = TMatchWizRules::PairCaption(pair.FPlayer1.FFirstName, pair.FPlayer1.FLastName,
                                                   pair.FPlayer2.FFirstName, pair.FPlayer2.FLastName);
        side.header = pair.FTeam.FDisplayName;
        break;
    }
    case wpTeamOfFour: {
        const auto entry = LoadEntry(id, ttFourPersTeam);
        side.caption = entry->FTeam.FName;
        side.header = entry->FTeam.FDisplayName;
        break;
    }
    case wpCountyTeam:
    case wpSuperLeague: {
        // A local entry is enough, since only two texts are copied out of it. They are the other
        // way round from a team of four: here the display name is the caption and the name the
        // header.
        TKsmTeamData entry;
        entry.SetConnection(SharedDb());
        entry.Load(id, ttCountyTeam, kind == wpCountyTeam);
        side.caption = entry.FTeam.FDisplayName;
        side.header = entry.FTeam.FName;
        break;
    }
    }
    return side;
}
