#pragma once
// The first-round draw of a national-team singles event (World or Europe
// Cup): every country has one player in each of 2 or 4 groups, the A players
// of countries 1..8 are seeded onto fixed lines, the byes are shared out
// evenly between the countries, and a check reports countries whose players
// meet the same opposing country more than once. Lines are numbered 1..N;
// the partner of an odd line l is l + 1, of an even line l - 1.
//
// Nothing here is stored: the page keeps the result in its grids.

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

// The text of a line that holds a bye.
inline constexpr const char* kWdfBye = "bye";
// The most attempts of one draw, and the most tries to place one player.
inline constexpr int kWdfMaxAttempts = 250;
inline constexpr int kWdfMaxTries = 401;

// ---- sizing and line arithmetic ------------------------------------------------------------

// The draw size for a number of players: 16, 32, 64, 128 or 256; 0 when the
// players fit none of them (none, or more than 256).
int WdfDrawSize(int players);
// "A", "B", "C", "D" for players 1..4 of a country.
QString WdfLetter(int player);
// The players per country the spin edit moves to from `current`: 1, 2 and 4.
int WdfStepPlayersPerTeam(int current, bool up);
int WdfPartnerLine(int line);
// The group (1..groups) of a line of an n-line draw.
int GroupOfLine(int line, int lines, int groups);
// The line of seed k (1..8) of an n-line draw; 0 for any other k.
int SeedLine(int seed, int lines);
// The line of seed k (index k - 1) in a bracket of `size` lines (a power of 2).
std::vector<int> BracketSeedOrder(int size);

// ---- the entries ----------------------------------------------------------------------------

// One line of the Setup list, or of the draw.
struct TWdfLine {
    QString Player;  // "Name A", or "bye", or empty
    int Team = 0;    // the country number, 0 for none
    int Seed = 0;    // the seed number of a seeded A player
    int Group = 0;
    bool IsBye() const { return Player == QLatin1String(kWdfBye); }
};

struct TWdfSettings {
    int Groups = 4;      // 2 or 4
    int Teams = 25;      // 8..64
    int PerTeam = 4;     // 1, 2 or 4
    int Players() const { return PerTeam * Teams; }
    int DrawSize() const { return WdfDrawSize(Players()); }
    int Byes() const { return DrawSize() - Players(); }
};

// The entries line by line (index 0 is line 1): "%d - %s %s" with the
// country number, its name and the player's letter, the country, and the
// seed for the A players of countries 1..8; the lines after the last entry
// up to the draw size read "bye". `names` holds country k at index k - 1.
std::vector<TWdfLine> WdfSetupLines(const TWdfSettings& settings, const QStringList& names);
// The Setup text of one entry.
QString WdfSetupText(int team, const QString& name, int player);

// ---- one attempt ----------------------------------------------------------------------------

class TWdfDrawAttempt {
public:
    // An attempt over `lines` lines (N), `teams` countries (T), `groups` (G)
    // and `byes` (B); names[k - 1] is the name of country k. The random
    // engines draw from `generator`.
    TWdfDrawAttempt(int lines, int teams, int groups, int byes, QStringList names, std::mt19937& generator);

    // Places the byes, the seeds and every country's players (DoWdfDraw).
    void DoWdfDraw();
    // Every bye line without a country takes its partner's country.
    void FillWdfByeTeams();
    // The byes of every country (index k - 1) and the report: empty when the
    // draw is sound, else "TEAMS WITH TOO FEW BYES:\r\n" and one line for
    // every missing player and every country two or more byes short of
    // country 1.
    bool CheckWdfByes(QString& report, std::vector<int>& byesPerTeam) const;

    // The byes country k gets (index k - 1): B div T, one more for 1 .. B mod T.
    std::vector<int> ByesPerTeam() const;

    // Lines 1..N at index 0..N-1.
    std::vector<TWdfLine> Lines;
    // The allocation errors of the attempt.
    QStringList Errors;

    // Step by step, for tests.
    void PlaceWdfByes();
    int PlaceWdfPlayer(int team, int group, int letter, bool withBye);
    bool IsByeLine(int line) const { return line >= 1 && line <= m_lines && m_byeLines[line] == 1; }

private:
    TWdfLine& At(int line) { return Lines[static_cast<size_t>(line - 1)]; }
    const TWdfLine& At(int line) const { return Lines[static_cast<size_t>(line - 1)]; }
    QString TeamName(int team) const;

    int m_lines, m_teams, m_groups, m_byes;
    QStringList m_names;
    std::mt19937& m_generator;
    std::vector<int> m_byeLines;  // index 0..N; 1 marks a bye line
    int m_remaining = 0;          // byes still to hand to a player
};

// ---- the whole draw -------------------------------------------------------------------------

struct TWdfDrawResult {
    bool Success = false;
    int Attempts = 0;                // the attempts made
    std::vector<TWdfLine> Lines;     // the last attempt's draw
    std::vector<int> ByesPerTeam;    // its byes per country
    QStringList Log;                 // empty on success, else "Attempt: n" and the report lines
    QStringList Errors;              // the allocation errors of the last attempt
    bool Stopped = false;            // `stop` was set before the end
};

// Attempts until the byes come out evenly, at most kWdfMaxAttempts, each on
// a fresh draw. `seed` starts the run's own generator. `stop` is looked at
// between attempts (the window closing).
TWdfDrawResult RunWdfDraw(const TWdfSettings& settings, const QStringList& names, std::uint32_t seed,
                          const std::atomic_bool* stop = nullptr);

// The report lines "Team %d - Duplicate opponent team %d in line %d" and,
// when any, an empty line and "%d match(es) with duplicates"; empty when
// every country meets each other country at most once.
QStringList CheckDuplicateOpponents(const std::vector<TWdfLine>& lines, int teams);
