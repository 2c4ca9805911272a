/*
 * Collects the figures of one recorded match and hands them to the builder of its layout. Pairs,
 * team and nations follow from the kind alone; any other kind is settled by the match's game type,
 * which leads to the county or the singles layout. The builders receive filled structures, so the
 * reading of the match is done before a sheet is laid out.
 */
#include "records/MatchDetails_Load.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_Match.h"
#include "data/stats/drtAverages.h"

namespace {

QString SideName(const TKsmTeamData& side) {
    // The display name goes first; the plain name stands in when it is empty.
    return side.FTeam.FDisplayName.isEmpty() ? side.FTeam.FName : side.FTeam.FDisplayName;
}

bool IsCountyGame(int gameType) {
    return gameType == gtCounty || gameType == gtSuperLeague || gameType == gtCelticCup;
}

} // namespace

TDetailsCounty LoadCountyDetails(int matchId, const TDetailsProgress& progress) {
    TKsmCounties counties;
    counties.SetConnection(SharedDb());
    counties.SetMatchId(matchId);
    counties.LoadMatch(matchId, progress);
    TDetailsCounty c;
    const TKsmTeamData* sides[2] = {counties.FSide1.get(), counties.FSide2.get()};
    for (int s : {0, 1}) {
        TDetailsCountySide& d = c.Sides[size_t(s)];
        // A side that was not loaded keeps its default entry without players, and the other side
        // is still read.
        if (!sides[s]) continue;
        d.Name = SideName(*sides[s]);
        d.EntryId = sides[s]->FId;
        // The stored count is held between 0 and MaxPlayers, so a count outside that range cannot
        // lead the loop past the side's places.
        for (int i = 0; i < std::clamp(sides[s]->FCount, 0, TKsmTeamData::MaxPlayers); ++i) {
            const TKsmPlayer* p = sides[s]->GetPlayer(i);
            if (!p) continue;
            TDetailsCountyPlayer q;
            q.Name = p->FName;
            q.LegsWon = p->FStats.FLegsWon;
            q.LegsPlayed = p->FStats.FLegsPlayed;
            q.Points = p->FStats.FPoints;
            q.Darts = p->FStats.FDarts;
            q.Tons = p->FStats.FTons;
            q.TonPlus = p->FStats.FTonPlus;
            q.Maxs = p->FStats.FMaxs;
            d.Players.push_back(q);
        }
    }
    TKsmSetResults sets(matchId, SharedDb());
    sets.Calculate();
    // Either won sets or a set score text is enough to make this a match of sets.
    if (sets.FSetsLeft + sets.FSetsRight > 0 || !sets.FSetScores.isEmpty()) {
        c.Result = {sets.FSetsLeft, sets.FSetsRight};
        c.SetScores = sets.FSetScores;
    } else {
        // A match of legs shows the legs each side won.
        CountLegsWonBySide(matchId, c.Result[0], c.Result[1]);
    }
    return c;
}

TMatchDetailsSheet LoadMatchDetails(int kind, int matchId, const TDetailsMeasure& measure,
                                    const TDetailsProgress& progress) {
    switch (kind) {
    case dlkPairs: {
        TPairStats st;
        FillPairStats(matchId, 0, st);
        TKsmSetResults sets(matchId, SharedDb());
        // Calculate has to run before FSetScores is read, here and in the singles branch.
        sets.Calculate();
        return BuildPairsDetails(st, sets.FSetScores, measure);
    }
    case dlkTeam: {
        TRevertData d;
        FillRevertData(matchId, d);
        return BuildTeamDetails(d, measure);
    }
    case dlkNations: {
        TRevertDataNat d;
        FillRevertDataNat(matchId, d);
        return BuildNationsDetails(d, measure);
    }
    default:
        break;
    }
    if (IsCountyGame(GetMatchGameType(matchId)))
        return BuildCountyDetails(LoadCountyDetails(matchId, progress));
    TSinglesStats st;
    FillSinglesStats(matchId, 0, st);
    TDetailsSinglesExtra extra;
    // The averages per set are fetched only for set play, the one case in which the singles
    // builder adds rows for them.
    if (st.SetPlay)
        for (int i : {0, 1})
            PerSetAveragesText(matchId, st.PlayerIds[size_t(i)], extra.SetAverages[size_t(i)]);
    TKsmSetResults sets(matchId, SharedDb());
    sets.Calculate();
    extra.SetScores = sets.FSetScores;
    return BuildSinglesDetails(st, extra, measure);
}
