#pragma once
// What a draw exchange file (".dre") may carry and how its values are
// judged before anything of it is stored: which tournament kinds travel,
// which values are whole numbers, and whether a file's draw rows fit the
// draw they claim to belong to. Pure rules: no database, no widgets.

#include <QString>
#include <QVariant>

#include <optional>
#include <set>
#include <vector>

// Match types of the set-up dialog's list.
enum TExchangeMatchType { emtSingles = 0, emtPairs = 1, emtMixedYouth = 2, emtMixedPairs = 3, emtTeam = 4, emtTriples = 5 };

// Why a tournament of `matchType` cannot be exported (the information box),
// empty when it can: singles and the three pair kinds travel.
QString ExportRefusal(int matchType);
// True for the pair kinds, whose draw rows hold pair ids.
bool IsPairMatchType(int matchType);
// True for the kinds an import accepts (singles and the pair kinds).
bool IsImportableMatchType(int matchType);

// The value as an int when it is a whole number within int's range (an
// integer, or a real or text that holds one exactly); nothing for NULL,
// fractions and other texts.
std::optional<int> WholeNumber(const QVariant& value);
// NULL reads as `nullValue`; otherwise as WholeNumber.
std::optional<int> WholeNumberOr(const QVariant& value, int nullValue);

// The longest texts the competition database keeps in these columns;
// longer texts from a file are cut to them.
namespace ExchangeTextLength {
constexpr int PlayerName = 50, FirstName = 20, LastName = 30, FederationId = 32, Soundfile = 20, Suffix = 4;
constexpr int TeamName = 40, TeamShortName = 3, PairDisplayName = 25;
constexpr int DrawTime = 10, DrawBoard = 10;
} // namespace ExchangeTextLength
QString CutText(const QString& text, int maxLength);

// One Draw row of a file as the check sees it. No entry: an empty side
// (a box given only a board or time).
struct TExchangeDrawSide {
    int MatchNum = 0;
    bool Upper = true;
    std::optional<int> EntryId;
};

// Empty when the rows fit a draw of `drawType`: every MatchNum inside the
// draw (0 to places - 2), at most one row for each side of a match, and
// every entry either a bye or one of `entryIds` (the players or pairs the
// file carries). Otherwise the reason.
QString CheckExchangeDraw(int drawType, const std::vector<TExchangeDrawSide>& rows, const std::set<int>& entryIds);
