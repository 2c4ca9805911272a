#pragma once
// "Set board and time": the tool window that gives the matches of one
// round of a knock-out draw their boards and start times by board group and
// session, and sets the tournament's sessions. It stays on top, hides when
// closed and is freed with the tournament window's sheet it was opened for
// (that window closed, or every window closed by a change of database).
// It holds its sheet through a
// guarded pointer and the tournament it was opened for: once the sheet is
// gone or shows another tournament or size, it writes and sends nothing.

#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TDrawSheet;
class TDrawPlayOwner;
class TValueSpin;
class TValueSpinEdit;

class TfrmTime : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 281, ClientHeight = 476;
    explicit TfrmTime(QWidget* owner = nullptr);

    // The tournament window's part: its handle, the sessions, its main sheet,
    // the sheet's owner (which stores the plan) and the draw type; the rounds
    // and default groups follow.
    void Open(ksm::WindowHandle target, int sessions, TDrawSheet* sheet, TDrawPlayOwner* owner, TDrawType drawType);

    void FillRounds(TDrawType t);
    void SetDefaultGroups(TDrawType t);
    void UpdateBoards();
    void BuildGrid();
    void ApplySession();
    void cmdSaveClick();
    void spGroupsTopClick();
    void spGroupsBottomClick();
    void spTimeTopClick();
    void spTimeBottomClick();
    void spSessionsTopClick();
    void spSessionsBottomClick();
    // Only the "Time" column of a planned row is edited.
    bool strGridCanEditCell(int row, int col) const;

    QPointer<TDrawSheet> Sheet;
    // Lives as long as the window of Sheet: used only while Sheet is there.
    TDrawPlayOwner* Owner = nullptr;
    ksm::WindowHandle TargetWindow = 0;

    TValueSpinEdit* spGroups = nullptr;
    TValueSpinEdit* spBoards = nullptr;
    QLabel* txtBoards = nullptr;
    TValueSpinEdit* spSessions = nullptr;
    TValueSpinEdit* spSession = nullptr;
    TValueSpinEdit* spBoardNo = nullptr;
    QProgressBar* pgBar = nullptr;
    QComboBox* cmbRound = nullptr;
    QTableWidget* strGrid = nullptr;
    QLabel* txtT = nullptr;
    TValueSpin* spTime = nullptr;
    int spTimeTag = 11;  // the start hour
    TValueSpinEdit* spInterval = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* Label11 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // True while the sheet still shows the tournament and size this window
    // was opened for; else says so and answers false.
    bool SheetStillServed();
    void MoveStartTime(bool forward);
    void SessionsStepped(bool up);

    int m_tournamentId = 0;
    int m_places = 0;
    std::vector<int> m_roundMatches;
};
