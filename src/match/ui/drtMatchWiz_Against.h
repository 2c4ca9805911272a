#pragma once
// The wizard's panel "Play against match or players": the singles matches of
// another competition database (or of a zip archive holding one) at the
// wizard's start score, in which the user ticks the side to replay (Left,
// Right or Both) or every player of that database ("All"). The other file is
// never written: the panel reads an upgraded temporary copy of it, kept
// until the next opening or the end of the run, so a match started from the
// panel can still load its legs.

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class TKsmGridModel;
class TKsmGridView;
class TKsmMatchAgainst;

// The copy of the database last opened in the panel (empty before one).
QString PlayAgainstDatabase();

class TPlayAgainstPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPlayAgainstPanel(QWidget* parent = nullptr);

    // The database (or the first "*.ksm" of a zip archive, taken out into the
    // archive's folder without replacing any file there) listed at the start
    // score. False, with the reason shown, when nothing could be opened.
    bool OpenFile(const QString& fileName, int startScore);

    // What the panel hands to the match start.
    void FillMatchAgainst(TKsmMatchAgainst& against) const;
    // 0 none, 1 left, 2 right, 3 both, 4 all players.
    int Side() const { return m_side; }
    bool SplitMode() const { return m_split; }
    int ChosenMatch() const { return m_matchId; }
    // Clears the choice (the panel closes).
    void ClearChoice();

    // A box of column 4, 5 or 6 ticked or unticked.
    void CheckBoxMouseUp(int row, int column, bool checked);
    // "All" clicked.
    void AllMouseUp();

    TKsmGridModel* Grid = nullptr;
    TKsmGridView* strG = nullptr;
    QLabel* labWhat = nullptr;
    QCheckBox* chkAllM = nullptr;
    QPushButton* cmdStartMatch = nullptr;
    QPushButton* cmdClose = nullptr;

signals:
    void StartClicked();
    void CloseClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayoutPanel();
    void FillList(const QString& database, int startScore);
    void SetAllBoxes(bool checked);

    bool m_split = false;
    int m_matchId = 0;
    int m_side = 0;
    int m_opponentId = 0;   // the replayed player, or the pair's first in split mode
    int m_opponentId2 = 0;  // the pair's second in split mode
    QString m_opponentName;
};
