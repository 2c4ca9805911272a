#pragma once
// The match editor's grid as a table model: one row per leg and side (the
// left side's row first), the seven information columns and one column per
// visit; and the rules the editor applies to it: recalculation, the checks
// when a visit has been edited, the darts of a checkout, legs inserted,
// appended and removed, and the score-file lines of the whole grid.
//
// Rows are counted from 0: row 2k is the left side of leg k + 1 and row
// 2k + 1 its right side. The window owns the messages: the checks hand
// back what to say.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVector>

enum TEditColumn { ecPlayer = 0, ecLeg, ecSide, ecDarts, ecShot, ecPoints, ecLeft, ecFirstVisit };

// What the end of an edit found.
struct TEditCheck {
    enum Kind { Ok, Error, Info } kind = Ok;
    QString message;     // for Error and Info
    int askCheckout = 0; // a legal checkout whose darts are to be asked (0: none)
};

class TMatchEditModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TMatchEditModel(QObject* parent = nullptr);

    // Empty: no rows, the seven information columns.
    void Clear();
    // What decides who opens each leg: the game type the match is stored
    // again with (EditGameType), its best of legs and whether the left side
    // threw first. Unset, any side may open any leg.
    // A leg match is won by the majority of its best of legs, a set match
    // by the majority of `bestOfSets`: no leg is thrown after it.
    void SetLegRules(int gameType, int bestOfLegs, bool leftStarted, int bestOfSets = 0);
    // The legs played under the tie-break, as the match was played (index 0
    // leg 1): a leg match then goes on until one side leads by two legs
    // with its majority; a set match's tie-break set until one side leads
    // by two legs with the set's majority, or until its last leg, and that
    // set decides the match. A leg inserted takes the state of the leg
    // before it.
    void SetTieBreakLegs(const QVector<bool>& legs);
    QVector<bool> TieBreakLegs() const { return m_tieBreak; }
    int StartScore() const { return m_start; }
    void SetStartScore(int start) { m_start = start; }

    int Rows() const { return static_cast<int>(m_cells.size()); }
    int Columns() const { return m_columns; }
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    int IntCell(int col, int row) const;

    // The visits of one parsed leg line (ParseLegLine: the last item is the
    // darts) into `row` (added when missing), with the side, the leg number
    // and the name.
    void FillLegRow(const QString& side, int legNo, const QStringList& items, int row, const QString& name);

    // Filled visit cells of the row counted from the first up to the first
    // empty one, and their sum.
    int FilledVisits(int row) const;
    // The row's filled visit cells, wherever they stand.
    int VisitCount(int row) const;
    int Points(int row) const;
    // The row's filled visit cells in order (empty cells skipped).
    QStringList Visits(int row) const;
    // The row's last filled visit column; -1 when none.
    int LastFilledColumn(int row) const;
    static int OtherRow(int row) { return row ^ 1; }

    // "Points", "Left" and "Shot" from the visits.
    void Recalc(int row);
    // Whether the cell may be edited: a visit cell whose left neighbour is
    // filled, and that is filled or whose row has not yet won.
    bool CanEdit(int row, int col) const;
    // The checks after the cell was edited, in their order; changes the
    // row as they say.
    TEditCheck EndEdit(int row, int col);
    // The darts of the leg after a checkout of `checkoutDarts` darts; the
    // row keeps them for as long as it ends on the same checkout.
    int SetCheckoutDarts(int row, int checkoutDarts);
    // The first leg whose visit counts cannot have been thrown, in words
    // ("Leg 3 cannot be thrown so: ..."); empty when every leg can. Each
    // leg's winner checks out with his last visit, so the other side has
    // thrown one visit less when the winner opened the leg and as many
    // when he did not; the openers follow the leg rules, and at a level
    // score the side with the longer row may have opened.
    QString UnthrowableLeg() const;
    // The End key: the value to put in the cell (0: none) or a message.
    int EndKeyValue(int row, int col, QString& info) const;
    // Whether an information column holds anything in a data row.
    bool ColumnHasData(int col) const;

    // A visit column at the end.
    void AddColumn();
    // Two empty rows before leg `legIndex` (from 0; Rows() / 2 appends).
    void InsertLeg(int legIndex, const QStringList& names);
    // Removes the leg of `row`; a grid of one leg is emptied instead.
    void RemoveLeg(int row);
    // Leg numbers and sides of every row; empty "Points", "Left" and "Darts"
    // filled with 0, the start score and 0.
    void RenumberLegs();
    // Every leg has both points filled and one of them equal to the start
    // score; false for an empty grid.
    bool AllLegsComplete() const;
    // The leg lines of the rows whose side is filled.
    QStringList ScoreLines() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    // A visit cell was changed through the editor.
    void CellEdited(int row, int col);

  private:
    // Who may open a leg: both sides when the rules are unset or an earlier
    // leg has no winner.
    struct TLegOpen {
        bool left = true;
        bool right = true;
        bool level = true; // the legs won (in the set) are level before it
        int matchWonIn = 0; // the leg (from 1) that won the match before this one; 0: none
    };
    QVector<TLegOpen> LegOpeners() const;
    // The visit counts the loser of the leg of `row` may have thrown when
    // the row's side won it; empty when the row has not won.
    QList<int> LoserVisits(int row, const TLegOpen& open) const;
    // Darts from the visits: a won row's checkout darts and 3 for every
    // other visit, 3 a visit otherwise.
    void RecountDarts(int row);
    void EnsureColumns(int columns);
    bool Won(int row) const { return m_start > 0 && Points(row) == m_start; }

    QVector<QStringList> m_cells;
    QVector<int> m_outDarts; // each row's checkout darts (1 to 3), in step with m_cells
    int m_columns = ecFirstVisit;
    int m_start = 501;
    bool m_rulesSet = false;
    int m_gameType = 0;
    int m_bestOfLegs = 0;
    int m_bestOfSets = 0;
    QVector<bool> m_tieBreak; // per leg; missing legs are played without
    bool m_leftStarted = true;
    // Puts the cell the editor changed back as it was, with its row's figures.
    void TakeBack(int row, int col);
    // The cell the editor last changed and its text before (a refused leg
    // puts it back).
    int m_editRow = -1, m_editCol = -1;
    QString m_editBefore;
};
