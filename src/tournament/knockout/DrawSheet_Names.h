#pragma once
// The texts of draw entries: the name display formats of single players
// and pairs on draw sheets and in the list view, the triples text and the
// team-of-four text, with the records the sheet reads an entry into. Pure
// rules: the caller reads the records.

#include <QString>

#include <array>

// Singles formats; the stored value and the item index of the choice list.
enum TSinglesnameshow {
    snFirstlastShort, snFirstLastFull, snShortFirstLast, snFullFirstLast, snLastFirstShort, snLastFirstFull,
    snFirstLast, snLastFirst, snFirstLastEntry, snFirstLastSuffix, snSuffixFirstLast, snFirstLastTeamSuffix,
    snFirstLastShortteamSuffix
};
constexpr int SinglesNameFormats = 13;

// Pairs (and triples) formats.
enum TPairsnameshow {
    pnLastLastShort, pnLastLastDisplay, pnShortLastLast, pnDisplayLastLast, pnDisplayOnly, pnFirstTwoLastShort,
    pnFirstTwoLastDisplay, pnLastLastEntry, pnLastLast, pnFirstLastFirstLast, pnFLastFLast
};
constexpr int PairsNameFormats = 11;

// The captions of the two choice lists, in value order.
const std::array<QString, SinglesNameFormats>& SinglesNameCaptions();
const std::array<QString, PairsNameFormats>& PairsNameCaptions();

// One player as a draw sheet reads it (player row joined with its team).
struct TPlayerRec {
    static constexpr int NameLength = 40, FirstNameLength = 20, LastNameLength = 30, TeamNLength = 40,
                         TshortLength = 3, BirthDateLength = 10, SufLength = 4;
    QString Name;       // first and last name
    QString FirstName;
    QString LastName;
    int Id = 0;
    int PlayerType = 0;
    int Team = 0;       // team id
    QString TeamN;      // team name
    QString Tshort;     // team short name
    QString BirthDate;  // as text
    QString Comments;
    QString Suf;        // name suffix
    int Entry = 0;      // entry number
    // Another register player bears the name: every format shows the
    // suffix, so that the two never read the same on a sheet or a list.
    bool Namesake = false;
    // Cuts every bounded text to its length.
    void CutToLengths();
};

// One team of four as a draw sheet reads it; the fifth player is never filled.
struct TFourPersTeamData {
    int TId = 0;
    std::array<int, 5> Player{};      // Player[0] is Player1
    std::array<QString, 5> P{};       // the players' names
    int Id = 0;                       // the same as TId
    QString TeamName, Display, Comments;
};

// What a pair's text is made of: the pair's display name, its own team's
// name and short name, the two players and the pair's entry number.
struct TPairNameData {
    QString DisplayName, TeamName, ShortName;
    std::array<QString, 2> FirstName{}, LastName{};
    int Entry = 0;
};

// The same for a triple.
struct TTripleNameData {
    QString DisplayName, ShortName;
    std::array<QString, 3> FirstName{}, LastName{};
    int Entry = 0;
};

// A single player's text in format `format` (a TSinglesnameshow value; any
// other value gives the plain name). Empty when the name is empty. The team
// name variants need a short name, so a player of "No Team" shows none. A
// player with a namesake shows his suffix behind his name in every format.
QString FormatSinglesName(int format, const TPlayerRec& rec);
// The list view's text: the same table.
QString ListSinglesName(int format, const TPlayerRec& rec);
// A pair's text on a draw sheet: values 1, 3 and 6 add the display name only
// when the pair's own team has a short name. Empty without a display name.
QString FormatPairsName(int format, const TPairNameData& pair);
// The list view's text: values 1, 3 and 6 always add the display name.
QString ListPairsName(int format, const TPairNameData& pair);
// A triple's text by the pairs format.
QString FormatTriplesName(int format, const TTripleNameData& triple);
// A team of four shows its own display text.
QString FourPersTeamText(const TFourPersTeamData& team);
