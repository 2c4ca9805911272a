#pragma once
// "Super League": the child window that keeps the list of leagues and
// creates, edits and deletes them through the dialog of drtLeagueconf. Its
// "Tables" and "Fixtures" pages and its division list are present and empty.
// Several windows may be open at once; each frees itself when closed.

#include "platform/KsmMessages.h"

#include <QMdiSubWindow>

class QAction;
class QComboBox;
class QMdiArea;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

class TfrmLeague : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    explicit TfrmLeague(QMdiArea* area = nullptr);

    QString windowClassName() const override { return QStringLiteral("TfrmLeague"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // "<select league from list>" and the leagues, newest first; the prompt chosen.
    void LoadLeagues();
    // "New league" (edit false) or "Edit selected league" (edit true).
    void mnuNewLClick(bool edit);
    void mnuDelClick();
    void cmbLeagueChange();
    // The id of the chosen league, 0 for the prompt.
    int SelectedLeagueId() const;

    QToolBar* tBar = nullptr;
    QToolButton* cmdCloseA = nullptr;
    QTabWidget* pgLeague = nullptr;
    QWidget *tbMain = nullptr, *tbTables = nullptr, *tbFixtures = nullptr;
    QComboBox* cmbLeague = nullptr;
    QToolButton* cmbLs = nullptr;
    QComboBox* cmbDivision = nullptr;
    QMenu* mnuLeague = nullptr;
    QAction *mnuNewL = nullptr, *mnuEd = nullptr, *mnuDel = nullptr;

private:
    // Loads the league (nothing of it is shown yet).
    void ShowLeague(int id);
};

// Opens a new league window in the main window's area with its leagues
// loaded (the main window's "Super League" command) and gives it to the caller.
TfrmLeague* ShowLeagueWindow(QMdiArea* area);
