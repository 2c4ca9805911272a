#pragma once
// The match set-up wizard "Setup match": a child of the main window in which
// the user chooses category, start score, match type with its format, the
// two sides from the register's lists, a title and a computer opponent, and
// starts the match. Its rules (TMatchWizRules) keep the set-up; the window
// shows their state after every change and fills the side lists they name.

#include "data/objects/drtObjects_Setup.h"
#include "match/drtMatchWiz_Rules.h"
#include "platform/KsmMessages.h"

#include <QMdiSubWindow>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMenu;
class QAction;
class QPushButton;
class THLabel;
class TValueSpinEdit;
class TPlayAgainstPanel;

class TfrmConfigMatch : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    // Runs the creation steps; with an area the wizard becomes its child.
    explicit TfrmConfigMatch(QMdiArea* area = nullptr);
    // Saves the last-used values when the last button pressed was "Start the match".
    ~TfrmConfigMatch() override;

    QString windowClassName() const override { return QStringLiteral("TfrmConfigMatch"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    const TKsmSetupGame& Setup() const { return m_setup; }
    const TMatchWizRules& Rules() const { return m_rules; }

    // "Is this correct ?" and on Yes the X01 window; true when a match was started.
    bool ConfirmAndStart();

    // ---- controls ----------------------------------------------------------------
    QComboBox* cmdPlayertype = nullptr;
    TValueSpinEdit* spFormat = nullptr;
    QComboBox* cmbGametype = nullptr;
    QComboBox* cmbPlayers = nullptr;
    TValueSpinEdit* spLegs = nullptr;
    TValueSpinEdit* spSets = nullptr;
    QComboBox* cmdMatchtype = nullptr;
    QCheckBox* chkSIxNat = nullptr;
    QLabel* labMatchConfig = nullptr;
    QComboBox* cmbAutoplay = nullptr;
    QPushButton* cmdMatch = nullptr;
    THLabel* txtPlayer1 = nullptr;
    THLabel* txtPlayer2 = nullptr;
    QListWidget* lstPlayer1 = nullptr;
    QListWidget* lstPlayer2 = nullptr;
    QAction* mnuClearLeft = nullptr;
    QAction* mnuClearRight = nullptr;
    QLineEdit* txtMatchtitle = nullptr;
    QPushButton* cmdAddPl = nullptr;
    QPushButton* cmdPrintC = nullptr;
    QMenu* mnuPc = nullptr;
    QAction* mnuPscoresheet = nullptr;
    QAction* mnuPasList = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCont = nullptr;
    QPushButton* cmdStart = nullptr;
    QCheckBox* chktest = nullptr;
    QWidget* panConf = nullptr;
    QWidget* panPlayers = nullptr;
    TPlayAgainstPanel* panMatch = nullptr;

    // "Play against match or players": the checks, the open dialog and the
    // panel (true when a file was listed).
    bool cmdMatchClick();
    // The database (or zip archive) listed in the panel in place of the sides.
    bool OpenAgainstDatabase(const QString& fileName);
    // The panel's "Cancel": the sides panel and the wizard's buttons come back.
    void cmdCloseClick();
    // The panel's "Start": the confirmation in start mode 5.
    void cmdStartMatchClick();

    // "Print order of play": the checks, then its menu (true when it opened).
    bool cmdPrintCClick();
    // Its items: the county match's blank score sheets; the county line-ups
    // or the six-nations line-up sheets. True when the print dialog was answered.
    bool mnuPscoresheetClick();
    bool mnuPasListClick();
    // "Add" (and KM_ADDPLAYERS): the player register on the wizard's
    // category, the list kind of its match type and its team size.
    void cmdAddPlClick();

protected:
    // The first show: the design client area, centred in the main window's.
    void showEvent(QShowEvent* e) override;
    // Keeps "Start the match" inside (KeepStartInside).
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    // Sizes the window so that its client area is `client`.
    void SetClientSize(const QSize& client);
    // Moves "Start the match" to 4 pixels from the right edge when it would
    // stick out, and makes the client area at least as high as its bottom + 5.
    void KeepStartInside();
    void BindControls();
    void FillTemplates();
    // Shows the rules' state on the controls (without running their handlers).
    void Sync();
    // Both side lists by the rules; with `complain` an empty left list is reported.
    void ReloadLists(bool complain);
    void PickSide(int side);
    void ClearSide(int side);
    void SpinClicked(TValueSpinEdit* spin);
    void cmdStartClick();
    void cmdCancelClick();

    TKsmSetupGame m_setup;
    TMatchWizRules m_rules;
    bool m_syncing = false;
    bool m_shown = false;
    int m_lastButton = 0;  // modal result of the last of the three buttons pressed
};
