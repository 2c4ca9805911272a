#pragma once
// The picker of interrupted matches ("Resume match") and the resume of one:
// a new X01 window rebuilt from the match's crash snapshot.

#include <QDialog>

class QListWidget;
class QMdiArea;
class QPushButton;
class QStatusBar;

class TfrmRestorePrev : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRestorePrev(QWidget* parent = nullptr);

    // One list item per snapshot, newest first; false when there is none.
    bool LoadMatches();
    // The match id of the chosen item (0 none).
    int SelectedMatchId() const { return m_matchId; }

    QListWidget* lstMatches = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdStart = nullptr;
    QStatusBar* stBar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ItemChosen(bool accept);
    void DeleteSelected();
    int m_matchId = 0;
};

// Shows the picker; the chosen match id, 0 when none was chosen or there
// is no snapshot ("No matches in the database !").
int PickInterruptedMatch();
// The picker, then a new window in `area` restored from the chosen match;
// true when a match was chosen.
bool ResumeInterruptedMatch(QMdiArea* area);
