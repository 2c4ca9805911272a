#pragma once
// "Create a new tournament": the modal dialog that collects a knock-out
// tournament's settings (name, description, draw size, byes and how they are
// placed, player and match type, start score, groups, sessions, the best-of
// values of each round and the points of each ranking place). It stores
// nothing but the two bye-placement switches: the caller presets it, shows
// it and reads Values() after OK. The same dialog edits a stored tournament
// with the settings that may not change locked.

#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/TournamentRecords_Rules.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class TValueSpinEdit;

// What the dialog hands back after OK.
struct TNewTournamentValues {
    int DrawType = dr32;
    QString Name;
    QString Description;
    int PlayerType = 0;
    int MatchType = 0;
    int Startfrom = 501;
    int Sessions = 1;
    int Groups = 1;
    int Byes = 0;
    int ByeMode = bmFromTop;  // from the top for 8 and 16 places, else by the switches
    TRoundBestOf BestOf;      // the rounds of the draw; later rounds stay 0
    std::array<int, MaxRankingPlaces> Points{};  // the places of the draw; later places 0
};

// A stored tournament put into the dialog for editing.
struct TEditTournamentPreset {
    int Id = 0;
    QString Name;
    QString Description;
    int Startfrom = 501;
    int Sessions = 1;
    int Groups = 1;
    TRoundFormats Formats;  // rows 1 .. RowCount: round n's legs and sets
    std::array<int, MaxRankingPlaces> Points{};
};

class TfrmNewTournament : public QDialog {
    Q_OBJECT
public:
    static constexpr int RoundBoxes = MaxDrawRounds;  // 11
    static constexpr int PointRows = MaxRankingPlaces;  // 10

    // FormCreate: defaults, the draw laid out for 32 places.
    explicit TfrmNewTournament(QWidget* parent = nullptr);

    // The caller's preset of a new tournament (no change handler fires): the
    // sheet's player type, match type and draw size, laid out for that size.
    void PresetNew(int playerType, int matchType, int drawType);
    // The caller's preset of an edit: a stored tournament's values, with the
    // player type, draw size, match type and byes locked.
    void PresetEdit(int playerType, int matchType, int drawType, const TEditTournamentPreset& stored);
    // The tournament id while editing, else 0.
    int Tag() const { return m_tag; }

    TNewTournamentValues Values() const;

    // ---- rules (the handlers of the controls) --------------------------------
    void ApplyDrawSize(int drawType);
    void SetByeLimit();
    void UpdatePlayerCount();
    void UpdateGroupChoice();
    void EnableRoundBoxes();
    void SetAllLegs(int legs);
    void ApplySameFormat(int round);
    void DefaultDescription();

    void cmbNumPlayersSelect(int index);
    void cmdMatchtypeChange();
    void cmbPlayerTypeChange();
    void chkSMouseUp(int round);
    void spSessionsArrow(bool up);
    void chkEvenlyMouseUp();
    void chkOnTopMouseUp();
    void cmbGroupsChange();
    void txtTournameChange(QLineEdit* edit);
    // The group count chosen (the box's Tag).
    int GroupsTag() const { return m_groupsTag; }

    // ---- controls ------------------------------------------------------------
    QToolBar* advBar = nullptr;
    QToolButton* cmdOk = nullptr;
    QToolButton* cmdCancel = nullptr;
    QComboBox* cmbPlayerType = nullptr;
    QComboBox* cmdMatchtype = nullptr;
    TValueSpinEdit* spStartfrom = nullptr;
    QLineEdit* txtTourname = nullptr;
    QLineEdit* txtDesc = nullptr;
    QComboBox* cmbNumPlayers = nullptr;
    QLabel* txtNumPlayers = nullptr;
    TValueSpinEdit* spBye = nullptr;
    QCheckBox* chkEvenly = nullptr;
    QCheckBox* chkOnTop = nullptr;
    TValueSpinEdit* spSessions = nullptr;
    QComboBox* cmbGroups = nullptr;
    QCheckBox* chkSameFormat = nullptr;
    std::array<QGroupBox*, RoundBoxes> grpR{};
    std::array<TValueSpinEdit*, RoundBoxes> lR{};
    std::array<TValueSpinEdit*, RoundBoxes> sR{};
    std::array<QCheckBox*, RoundBoxes> chkS{};
    QGroupBox* grpPoints = nullptr;
    std::array<TValueSpinEdit*, PointRows> spP{};
    std::array<QLabel*, PointRows> lp{};
    QStatusBar* stBar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void CreateRoundBoxes(QWidget* host);
    void CreatePoints(QWidget* host);
    void FillGroupChoices();
    void SetSetsEnabled(int round);
    void CopyRoundFormat(int round);
    int DrawType() const;

    int m_tag = 0;
    int m_groupsTag = 1;
};
