#pragma once
// The pair list of a pairs knock-out draw: the twin of the player list
// (drtShowp.h) with both players of each pair, the pairs' paid flags, pairs
// assignment cards (no session, no "Winmau style") and a footer picture
// kept by its file name in the settings.

#include "tournament/lists/ui/DrawListWindow.h"

class TDrawLabel;

class TfrmShowPr : public TDrawListWindow {
    Q_OBJECT
public:
    enum {
        colNo, colPlayer1, colPlayer2, colPaid, colEntry, colOpponent1, colOpponent2, colOpponentPaid,
        colOpponentEntry, colBoard, colTime, colGroup, colPrint, colStart, colPairId, colOpponentId, colFormat,
        colMatch, ColumnCount
    };

    explicit TfrmShowPr(QMdiArea* area);

    void OpenList(int tournamentId, TDrawType drawType);
    void OpenMatchCard(const TDrawLabel& box, int tournamentId, TDrawType drawType);

    void LoadPairs() { LoadList(); }
    void cmdPicClick() override;
    void cmdClearClick() override;

protected:
    void LoadRows() override;
    void CopyPaid() override;
    QString PaidQuestion() const override;
    int TeamKey(int id) override;
    TCardJob NewJob() const override;
    void AppendCard(TCardJob& job, int row) override;
    QString RangeJobTitle() const override { return {}; }

private:
    void ReadSizeFallback();
    void LoadFooterFile();
};
