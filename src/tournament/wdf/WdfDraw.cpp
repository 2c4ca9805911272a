/*
 * Makes a random first-round draw for a team event and checks it. RunWdfDraw repeats whole
 * attempts until CheckWdfByes accepts one, the limit is reached or the stop flag is set. Within an
 * attempt the bye lines are marked first, then the seeds go on fixed lines, then the other players
 * are placed country by country; m_byeLines and m_remaining carry the bye state between these
 * steps, so their order matters. FillWdfByeTeams has to run before the check, which counts byes by
 * country. CheckDuplicateOpponents is separate and reads finished lines.
 */
#include "tournament/wdf/WdfDraw.h"

#include "data/base/randomgen.h"

#include <QSet>

#include <algorithm>

// ---- sizing and line arithmetic ------------------------------------------------------------

int WdfDrawSize(int players) {
    for (int size : {16, 32, 64, 128, 256})
        if (players >= 1 && players <= size) return size;
    return 0;
}

QString WdfLetter(int player) {
    if (player < 1 || player > 26) return {};
    return QString(QChar(QLatin1Char('A').unicode() + player - 1));
}

int WdfStepPlayersPerTeam(int current, bool up) {
    // Steps of 2 from 1 give 3, which a country cannot split evenly over
    // groups: it is raised to 4, so the values are 1, 2 and 4.
    const int next = std::clamp(current + (up ? 2 : -2), 1, 4);
    // From 1 up gives 3, raised to 4; from 4 down gives 2; from 2 down gives 0, which the clamp
    // makes 1.
    return next % 2 == 1 && next != 1 ? next + 1 : next;
}

int WdfPartnerLine(int line) { return line % 2 == 1 ? line + 1 : line - 1; }

int GroupOfLine(int line, int lines, int groups) {
    const int size = groups > 0 ? lines / groups : 0;
    if (size <= 0 || line < 1) return 0;
    return (line + size - 1) / size;
}

int SeedLine(int seed, int lines) {
    const int n = lines;
    switch (seed) {
    case 1: return 1;
    case 2: return n;
    case 3: return n / 2 + 1;
    case 4: return n / 2;
    case 5: return n / 4 + 1;
    case 6: return 3 * n / 4;
    case 7: return 3 * n / 4 + 1;
    case 8: return n / 4;
    default: return 0;
    }
}

std::vector<int> BracketSeedOrder(int size) {
    std::vector<int> order{1};
    if (size < 2) return order;
    order = {1, 2};
    // Each pass doubles the bracket: {1, 2} becomes {1, 4, 3, 2}, then {1, 8, 5, 4, 3, 6, 7, 2}.
    // The new seed 2s + 1 - k goes on the partner line of seed k, so the strongest meets the
    // weakest.
    for (int s = 2; s < size; s *= 2) {
        std::vector<int> next(static_cast<size_t>(2 * s));
        for (int k = 1; k <= s; ++k) {
            const int l = order[static_cast<size_t>(k - 1)];
            const int moved = l % 2 == 1 ? 2 * l - 1 : 2 * l;
            next[static_cast<size_t>(k - 1)] = moved;
            next[static_cast<size_t>(2 * s - k)] = WdfPartnerLine(moved);
        }
        order = std::move(next);
    }
    return order;
}

// ---- the entries ----------------------------------------------------------------------------

QString WdfSetupText(int team, const QString& name, int player) {
    return QStringLiteral("%1 - %2 %3").arg(team).arg(name, WdfLetter(player));
}

std::vector<TWdfLine> WdfSetupLines(const TWdfSettings& settings, const QStringList& names) {
    std::vector<TWdfLine> lines;
    for (int k = 1; k <= settings.Teams; ++k)
        for (int p = 1; p <= settings.PerTeam; ++p) {
            TWdfLine line;
            line.Player = WdfSetupText(k, names.value(k - 1), p);
            line.Team = k;
            if (k <= 8 && p == 1) line.Seed = k;
            lines.push_back(line);
        }
    while (static_cast<int>(lines.size()) < settings.DrawSize()) lines.push_back({QString::fromLatin1(kWdfBye)});
    return lines;
}

// ---- one attempt ----------------------------------------------------------------------------

TWdfDrawAttempt::TWdfDrawAttempt(int lines, int teams, int groups, int byes, QStringList names,
                                 std::mt19937& generator)
    : m_lines(lines), m_teams(teams), m_groups(groups), m_byes(byes), m_names(std::move(names)),
      m_generator(generator) {
    Lines.assign(static_cast<size_t>(std::max(0, m_lines)), {});
    m_byeLines.assign(static_cast<size_t>(std::max(0, m_lines) + 1), 0);
}

QString TWdfDrawAttempt::TeamName(int team) const { return m_names.value(team - 1); }

std::vector<int> TWdfDrawAttempt::ByesPerTeam() const {
    // 28 byes over 25 countries give one each, and countries 1 to 3 get a second. The m_teams
    // tests avoid a division by zero.
    std::vector<int> count(static_cast<size_t>(std::max(0, m_teams)), m_teams > 0 ? m_byes / m_teams : 0);
    for (int k = 1; m_teams > 0 && k <= m_byes % m_teams; ++k) ++count[static_cast<size_t>(k - 1)];
    return count;
}

void TWdfDrawAttempt::PlaceWdfByes() {
    std::fill(m_byeLines.begin(), m_byeLines.end(), 0);
    const auto markBye = [this](int line, int group) {
        if (line < 1 || line > m_lines) return;
        At(line).Player = QString::fromLatin1(kWdfBye);
        if (group > 0) At(line).Group = group;
        m_byeLines[static_cast<size_t>(line)] = 1;
    };
    if (m_byes <= m_groups) {
        // Next to seeds 1 to 4.
        const int lines[] = {2, m_lines - 1, m_lines / 2 + 2, m_lines / 2 - 1};
        // These are the partner lines of SeedLine 1 to 4: in 64 lines, 2, 63, 34 and 31.
        for (int i = 0; i < m_byes && i < 4; ++i) markBye(lines[i], 0);
        return;
    }
    const int size = m_lines / m_groups;
    const std::vector<int> order = BracketSeedOrder(size);
    const int perGroup = m_byes / m_groups;
    int extra = m_byes % m_groups;
    for (int g = 1; g <= m_groups; ++g) {
        const int count = std::min(perGroup + (extra > 0 ? 1 : 0), size);
        if (extra > 0) --extra;
        for (int j = 1; j <= count; ++j)
            markBye(WdfPartnerLine((g - 1) * size + order[static_cast<size_t>(j - 1)]), g);
    }
}

int TWdfDrawAttempt::PlaceWdfPlayer(int team, int group, int letter, bool withBye) {
    const int size = m_lines / m_groups;
    TKsmRandomEngine candidates;
    candidates.SetGenerator(&m_generator);
    candidates.NoRepeat = true;
    candidates.SetMin((group - 1) * size + 1);
    candidates.SetMax(group * size);
    candidates.Reset();
    // Filled lines, byes included, are ruled out, so only empty lines of the group are drawn. Next
    // gives 0 once none are left.
    for (int l = (group - 1) * size + 1; l <= group * size; ++l)
        if (!At(l).Player.isEmpty()) candidates.MarkUsed(l);

    int line = 0;
    int byeLine = 0;
    if (withBye) {
        // Looks for an empty line beside a bye. If there is none, line still holds the last
        // candidate, and the player is placed there without a bye.
        for (int c = candidates.Next(); c != 0; c = candidates.Next()) {
            line = c;
            if (IsByeLine(WdfPartnerLine(c))) {
                byeLine = WdfPartnerLine(c);
                break;
            }
        }
        --m_remaining;
    } else if (m_remaining > 0) {
        // While byes are left to hand out, a player not due one keeps away from lines beside a
        // bye; again the last candidate is the fallback.
        for (int c = candidates.Next(); c != 0; c = candidates.Next()) {
            line = c;
            if (!IsByeLine(WdfPartnerLine(c))) break;
        }
    } else {
        line = candidates.Next();
    }
    if (line == 0) return 0;
    if (byeLine > 0) At(byeLine) = {QString::fromLatin1(kWdfBye), team, 0, group};
    At(line) = {TeamName(team) + QLatin1Char(' ') + WdfLetter(letter), team, 0, group};
    return line;
}

void TWdfDrawAttempt::DoWdfDraw() {
    for (TWdfLine& l : Lines) l = {};
    Errors.clear();
    if (m_lines < 2 || m_groups < 1 || m_lines / m_groups < 1) return;
    TKsmRandomEngine sections, letters;
    for (TKsmRandomEngine* e : {&sections, &letters}) {
        e->SetGenerator(&m_generator);
        e->NoRepeat = true;
    }
    const std::vector<int> byes = ByesPerTeam();

    m_remaining = m_byes;
    if (m_byes > 0) PlaceWdfByes();

    for (int k = 1; k <= 8 && k <= m_teams; ++k) {
        const int l = SeedLine(k, m_lines);
        At(l) = {TeamName(k) + QStringLiteral(" A"), k, k, GroupOfLine(l, m_lines, m_groups)};
        if (m_byes >= k) {
            At(WdfPartnerLine(l)).Team = k;
            --m_remaining;
        }
    }

    for (int k = 1; k <= m_teams; ++k) {
        // Every "no repeat over 1..G" starts from a fresh range: a bound set
        // to the value it had keeps the marks of the last country.
        for (TKsmRandomEngine* e : {&sections, &letters}) {
            e->SetMin(1);
            e->SetMax(m_groups);
            e->Reset();
        }
        int first = 1;
        // The seed line already holds the A player and uses up its group, so a seeded country
        // draws only the rest, from i = 2.
        if (k <= 8) {
            letters.MarkUsed(1);
            sections.MarkUsed(GroupOfLine(SeedLine(k, m_lines), m_lines, m_groups));
            first = 2;
        }
        for (int i = first; i <= m_groups; ++i) {
            int g = sections.Next();
            const int a = letters.Next();
            // A country due two byes has them at i = 1 and 2. For a seeded one i = 1 is the A
            // player on the seed line, which leaves one for the drawn players.
            const bool withBye = byes[static_cast<size_t>(k - 1)] >= i;
            bool placed = false;
            for (int attempt = 1; attempt <= kWdfMaxTries && g != 0; ++attempt) {
                if (PlaceWdfPlayer(k, g, a, withBye) != 0) {
                    placed = true;
                    break;
                }
                if (sections.Remaining() == 0) break;
                // The full group goes back for the country's later players. Next may return it
                // again at once, which is why kWdfMaxTries bounds the loop.
                sections.MarkUnused(g);
                g = sections.Next();
            }
            if (!placed)
                Errors << QStringLiteral("ERROR: Failed to allocate a place in the draw for player %1, team %2")
                              .arg(WdfLetter(a))
                              .arg(k);
        }
    }
}

// Must follow DoWdfDraw: while the partner line is still empty its country is 0, and the bye would
// stay without one.
void TWdfDrawAttempt::FillWdfByeTeams() {
    for (int l = 1; l <= m_lines; ++l)
        if (At(l).IsBye() && At(l).Team == 0) At(l).Team = At(WdfPartnerLine(l)).Team;
}

bool TWdfDrawAttempt::CheckWdfByes(QString& report, std::vector<int>& byesPerTeam) const {
    const QString heading = QStringLiteral("TEAMS WITH TOO FEW BYES:\r\n");
    report = heading;
    byesPerTeam.assign(static_cast<size_t>(std::max(0, m_teams)), 0);
    for (int l = 1; l <= m_lines; ++l) {
        const TWdfLine& line = At(l);
        if (line.IsBye()) {
            if (line.Team >= 1 && line.Team <= m_teams) ++byesPerTeam[static_cast<size_t>(line.Team - 1)];
        } else if (line.Player.isEmpty()) {
            report += QStringLiteral("Player missing in line %1\r\n").arg(l);
        }
    }
    // Country 1 is the measure because ByesPerTeam serves the lowest numbers first. Two byes
    // against one passes; two against none is reported.
    for (int k = 2; k <= m_teams; ++k)
        if (byesPerTeam[0] - byesPerTeam[static_cast<size_t>(k - 1)] >= 2)
            report += QStringLiteral("Team %1 too few byes\r\n").arg(k);
    // The heading stays in the report even when the draw passes, so the test is that nothing was
    // added to it.
    return report == heading;
}

// ---- the whole draw -------------------------------------------------------------------------

TWdfDrawResult RunWdfDraw(const TWdfSettings& settings, const QStringList& names, std::uint32_t seed,
                          const std::atomic_bool* stop) {
    TWdfDrawResult result;
    // One generator runs through all attempts; seeding it anew inside the loop would repeat the
    // same failed draw.
    std::mt19937 generator(seed);
    const int lines = settings.DrawSize();
    for (int n = 1; n <= kWdfMaxAttempts; ++n) {
        if (stop && stop->load()) {
            result.Stopped = true;
            break;
        }
        TWdfDrawAttempt attempt(lines, settings.Teams, settings.Groups, settings.Byes(), names, generator);
        attempt.DoWdfDraw();
        attempt.FillWdfByeTeams();
        QString report;
        result.Success = attempt.CheckWdfByes(report, result.ByesPerTeam);
        result.Attempts = n;
        result.Lines = attempt.Lines;
        result.Errors = attempt.Errors;
        if (result.Success) {
            result.Log = attempt.Errors;
            break;
        }
        // A failed attempt's log is replaced by its number and its report.
        result.Log = QStringList{QStringLiteral("Attempt: %1").arg(n)} +
                     report.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    return result;
}

QStringList CheckDuplicateOpponents(const std::vector<TWdfLine>& lines, int teams) {
    QStringList report;
    const int n = static_cast<int>(lines.size());
    const auto at = [&lines](int l) -> const TWdfLine& { return lines[static_cast<size_t>(l - 1)]; };
    for (int p = 1; p <= teams; ++p) {
        QSet<int> met;
        for (int l = 1; l <= n; ++l) {
            if (at(l).Team != p || at(l).IsBye()) continue;
            const int partner = WdfPartnerLine(l);
            if (partner < 1 || partner > n) continue;
            const TWdfLine& other = at(partner);
            if (other.IsBye()) continue;
            if (met.contains(other.Team))
                report << QStringLiteral("Team %1 - Duplicate opponent team %2 in line %3").arg(p).arg(other.Team).arg(l);
            met.insert(other.Team);
        }
    }
    if (!report.isEmpty()) {
        // A match is seen from both countries: if 3 meets 5 twice, there is one line under each,
        // and 2 / 2 = 1 match. Counted before the blank line is added.
        const int matches = static_cast<int>(report.size()) / 2;
        report << QString() << QStringLiteral("%1 match(es) with duplicates").arg(matches);
    }
    return report;
}
