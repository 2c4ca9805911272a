#pragma once
// The draw store: the one writer of Draw rows. The reads of a draw sheet
// (the player, pair, triple and team-of-four records behind entry texts, the
// result of a played match from its saved legs) and the writes of the
// draw-play owner, also when a match's own storage changes a draw it is
// played in (DrawResult_DbStore plans that change). Each multi-row write is
// one transaction that joins one the caller has opened.

#include "tournament/knockout/DrawSheet_StoreApi.h"

#include <QSqlDatabase>
#include <QVariant>

#include <optional>
#include <unordered_map>
#include <vector>

class TDrawSheetDbStore : public TDrawSheetStore {
public:
    explicit TDrawSheetDbStore(const QSqlDatabase& db);

    bool LoadPlayerRec(int id, TPlayerRec& rec) override;
    bool LoadPairName(int id, TPairNameData& pair) override;
    bool LoadTripleName(int id, TTripleNameData& triple) override;
    bool LoadFourPersTeam(int id, TFourPersTeamData& team) override;
    TMatchResult ReadMatchResult(int matchId) override;

    // ---- the draw-play owner's writes (see TDrawSheetStore) ------------------------
    void InOneUnit(const std::function<void()>& work) override;
    void ReadPlayersAhead(const std::vector<int>& ids) override;
    void DeleteDrawRows(int tournamentId, int entryId, int index, bool sideIsPlayer1) override;
    void StoreBoardAndTime(int tournamentId, int matchNum, const QString& board, const QString& time) override;
    void StoreAssignedMatch(int tournamentId, int matchNum, int matchId, const TMatchResult& result) override;
    void StorePlacedEntry(int tournamentId, int matchNum, bool upper, int playerId) override;
    void StoreClickedLegs(int tournamentId, int matchNum, int playerId1, int legs1, int playerId2,
                          int legs2) override;
    void ClearMatchSide(int tournamentId, int matchNum, bool upper, int entryId, int newEntryId) override;
    void StoreMatchId(int tournamentId, int matchNum, int matchId) override;
    void StoreMatchText(int tournamentId, int matchNum, TMatchText column, const QString& text) override;
    void DeleteTournamentRows(int tournamentId) override;
    void AppendImportedRows(int tournamentId, const std::vector<TImportedDrawRow>& rows) override;
    void ReleaseDeletedMatch(int matchId) override;
    void NoticeChanged(int tournamentId, const void* origin, const std::vector<int>& boxes) override;
    std::optional<std::vector<TStoredSide>> LoadStoredSides(int tournamentId,
                                                             const std::vector<int>& matchNums) override;
    // The tournament's size, kinds and formats with every Draw row; throws
    // DbError for a tournament deleted since (none to change).
    std::optional<TStoredDrawRows> ReadStoredDraw(int tournamentId) override;

    // ---- the window's reads and the draw exchange ---------------------------------------
    // Every row of a tournament by match, the upper side first; with
    // singles each row's player record is read in the same query.
    std::vector<TDrawRow> LoadDrawRows(int tournamentId, bool singles);
    // The same for the matches `matchNums` only (a window redrawing the
    // boxes a change named).
    std::vector<TDrawRow> LoadDrawRows(int tournamentId, bool singles, const std::vector<int>& matchNums);

    // Whether a box of the tournament is linked to match `matchId`.
    bool HoldsMatch(int tournamentId, int matchId);
    // The highest match number in which both entries have a row; -1 for none.
    int FindMatchOfPlayers(int playerId1, int playerId2, int tournamentId);

    // ---- the box a match copied in from another database takes -------------------
    // Every box in which both entries stand, lowest match number first, then
    // tournament. DrawResult_DbStore takes the first one still open (no match
    // linked, undecided) and plans its result.
    struct TOpenBox {
        int TournamentId = 0;
        int MatchNum = 0;
        int TournamentMatchType = 0;  // Tournament.MatchType: the kind of entry its rows hold
    };
    std::vector<TOpenBox> FindBoxesOfPair(int leftId, int rightId);
    // The entry ids standing in any box, each once, read in one pass: two
    // entries not both among them share no box. Empty with `anyOther` set
    // when a box holds an id that reads as no whole number.
    std::vector<int> EntryIdsInBoxes(bool& anyOther);


    // ---- the draw lists' writes: paid flags and tosses -----------------------------
    // The toss of one match: the upper side throws first (`upperFirst`), the
    // lower side (`lowerFirst`), or neither when both are false.
    void StoreToss(int tournamentId, int matchNum, bool upperFirst, bool lowerFirst);
    // A paid flag onto every row of that entry in the tournament.
    void StorePaid(int tournamentId, int entryId, bool paid);
    // The register whose paid flags a draw's rows copy: players or pairs.
    enum class TPaidRegister { Players, Pairs };
    // Every entry's paid flag of `from` onto its rows of the tournament (a
    // bye or an id the register lacks gets false); all or none.
    void CopyPaidFromRegister(int tournamentId, TPaidRegister from);

private:
    // Every row, or those of the matches `matchNums` points to.
    std::vector<TDrawRow> ReadDrawRows(int tournamentId, bool singles, const std::vector<int>* matchNums);

    QSqlDatabase m_db;
    // Units open on this store, and the player records read ahead for the
    // outermost: dropped when it ends, stored or taken back.
    int m_unitDepth = 0;
    std::unordered_map<int, TPlayerRec> m_playersAhead;
};
