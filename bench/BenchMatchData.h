#pragma once
// A competition database as a club has it after some years of play: 1,100
// registered players (1,000 men, 100 ladies) in 50 teams and 10,758 logged
// matches (singles in legs, sets and premier league play, ladies singles,
// pairs, and teams of four between the teams' entries, stored as the scorer
// stores them) with about 200,000 stored legs and their statistics,
// checkouts and doubles rows. It is generated once, beside the
// benchmark binary, and every benchmark works on a copy of it. `--smoke`
// runs get a small one of the same kinds; with KSM_BENCH_SCALE=national in
// the environment, a national federation's: 100,000 players in 5,000 teams
// and 107,580 matches.

#include <QString>

struct TBenchMatchData {
    int Players = 0;   // men
    int Ladies = 0;
    int Matches = 0;
    qint64 Legs = 0;   // SavedLegs rows
};

// The figures of the database MatchDataFile() holds.
TBenchMatchData MatchDataFigures();

// The generated database (a plain SQLite file with the program's tables
// and read indexes); made on the first call of a run when it is missing.
QString MatchDataFile();

// A fresh copy of it at `path` (an existing file there is replaced).
void CopyMatchData(const QString& path);
