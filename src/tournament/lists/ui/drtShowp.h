#pragma once
// "List players": the control desk's list of a singles knock-out draw, one
// row per first-round match (a player with a bye shown with his next match),
// with the paid flags, the toss, the printed list and the assignment cards
// (one card per match or per player, or four per player "Winmau style").
// Opened for the whole draw or for one match of the draw sheet. Its footer
// picture is the database's (table Pics through FooterPicture_DbStore.h).

#include "tournament/lists/ui/DrawListWindow.h"

class QAction;
class QStatusBar;
class TDrawLabel;

class TfrmShowp : public TDrawListWindow {
    Q_OBJECT
public:
    // The grid's columns.
    enum {
        colNo, colPlayer, colPaid, colEntry, colOpponent, colOpponentPaid, colOpponentEntry, colBoard, colTime,
        colGroup, colPrint, colStart, colPlayerId, colMatch, colFormat, colOpponentId, ColumnCount
    };

    explicit TfrmShowp(QMdiArea* area);

    // The whole draw (the tournament window's "Assignment cards....").
    void OpenList(int tournamentId, int sessions, int groups, TDrawType drawType, const QString& title);
    // One match box of the draw sheet.
    void OpenMatchCard(int tournamentId, const TDrawLabel& box, const QString& title, TDrawType drawType);

    void LoadPlayers() { LoadList(); }
    void cmdBtClick();
    void cmdPicClick() override;
    void cmdClearClick() override;

    QToolButton* cmdBt = nullptr;
    QCheckBox* chkFourCards = nullptr;
    QAction* actFourCards = nullptr;  // chkFourCards's place on the tool bar
    QStatusBar* stBar = nullptr;

protected:
    void LoadRows() override;
    void CopyPaid() override;
    QString PaidQuestion() const override;
    int TeamKey(int id) override;
    TCardJob NewJob() const override;
    void AppendCard(TCardJob& job, int row) override;
    bool PrepareMatchCard(TCardJob& job, int row) override;
    void BeforeRangePrint() override;

private:
    void SetStatus(const QString& text);

    int FSessions = 1;
    int FGroups = 0;
};
