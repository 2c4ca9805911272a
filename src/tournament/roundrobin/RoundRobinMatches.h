#pragma once
// The matches of a round-robin group played over two or more rounds, as the
// order of play keeps them and the standings and reports read them.

// The result of a match as seen from one side.
struct TMatchresult {
    int FOpponentId = 0;   // the player on the other side
    int FLegsFor = 0;      // legs won by this side
    int FLegsAgainst = 0;  // legs won by the other side
    int FMatchNo = 0;      // running number of the match in the generated order (1..)
    int FRound = 0;        // round of the round robin
};

// One side of one match. Both sides of a match carry mirrored results.
struct TMatches {
    int FPlayerId = 0;
    TMatchresult FResult;
    int FRound = 1;    // round of the round robin (1 = first time everybody meets everybody)
    int FMatchId = 0;  // the stored match once it was started or imported
};

// Totals of one player, or the meetings of two players: then FLegsFor holds
// the meetings won by the first player and FLegsAgainst those of the second.
struct TMatchstats {
    int FLegsAgainst = 0;
    int FDrawn = 0;
    int FPlayerId = 0;
    int FLegsFor = 0;
    int FLost = 0;
    int FPlayed = 0;
    int FPoints = 0;
    int FLegDiff = 0;
    int FWon = 0;
};
