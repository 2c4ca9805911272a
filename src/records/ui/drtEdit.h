#pragma once
// The match editor: a stored X01 match corrected leg by leg under the
// scoring rules, then saved as a score file or stored again as a new match
// replayed through a scoring window. The stored match itself never changes.
//
// The grid's rules live in TMatchEditModel (records/MatchEdit_Grid.h), the
// score-file rules in records/MatchEdit_Rules.h and what is read of the
// stored match in records/MatchEdit_Sides.h.

#include "platform/KsmMessages.h"
#include "records/MatchEdit_Rules.h"

#include <QMdiSubWindow>
#include <QPoint>
#include <functional>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolBar;
class QToolButton;
class QAction;
class TMatchEditModel;
class TfrmNumDarts;

class TfrmEdit : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
  public:
    explicit TfrmEdit(QMdiArea* area = nullptr);
    ~TfrmEdit() override;

    QString windowClassName() const override { return QStringLiteral("TfrmEdit"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // The match list (that match alone for an id above 0, else all); an id
    // above 0 that loads is shown on the Editor page.
    void OpenMatch(int matchId);
    // The match into the configuration row and the grid; false after
    // "Match not found !" or an unreadable header.
    bool LoadMatch(int matchId);
    // Checks and writes the score file; an empty name asks for one. True
    // when a file was written.
    bool SaveMatch(const QString& fileName);
    // "Save match to database": the corrected match stored as a new match.
    void mnuSaveToDbClick();
    void mnuSaveToFileClick();
    // "Reload match".
    void cmdReClick();
    void cmdRefreshClick();
    // The darts of a checkout: 1 to 3, or -1 when cancelled.
    int AskCheckoutDarts(int checkout);
    void SetCheckoutDarts(int row, int checkout);
    // Grid commands.
    void AddColumn();
    void InsertLeg(bool after);
    void AppendLeg();
    void RemoveSelectedLeg();

    int LoadedMatchId() const { return m_matchId; }
    TMatchEditModel* Model() const { return m_model; }
    TMdata Header() const { return m_header; }

    QToolBar* advBar = nullptr;
    QToolButton* cmdCloseA = nullptr;
    QToolButton* cmdRefresh = nullptr;
    QTabWidget* pg1 = nullptr;
    QWidget* tbM = nullptr;
    QWidget* tbE = nullptr;
    QTableWidget* strP = nullptr;
    QToolBar* advB = nullptr;
    QToolButton* cmdSaveTo = nullptr;
    QMenu* mnuSave = nullptr;
    QAction* mnuSaveToDb = nullptr;
    QAction* mnuSaveToFile = nullptr;
    QToolButton* cmdRe = nullptr;
    QLabel* labTitle = nullptr;
    QLineEdit* txtMatch = nullptr;
    QComboBox* cmdPlayertype = nullptr;
    QSpinBox* spFormat = nullptr;
    QComboBox* cmbGametype = nullptr;
    QSpinBox* spLegs = nullptr;
    QSpinBox* spSets = nullptr;
    QComboBox* cmdMatchtype = nullptr;
    QComboBox* cmbStart = nullptr;
    QDateEdit* dtDate = nullptr;
    QDateTimeEdit* dtTime = nullptr;
    QTableView* strE = nullptr;
    QMenu* mnuGrid = nullptr;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Init();
    void BuildEditorPage();
    void FillMatchList(int matchId);
    void ShowLoadedMatch();
    void FillEditorGrid(const QStringList& left, const QStringList& right);
    void strEEditCellDone(int row, int col);
    void strEClickCell(int row, int col);
    bool strEKeyDown(int key);
    bool WriteScoreFile(const QString& fileName);
    // Every leg complete and one the scoring rules can have played; else
    // says why (on the road to the database: that nothing was stored).
    bool LegsSaveable(bool toDatabase);
    void UpdateSaveButton();
    int CurrentRow() const;
    bool RebuildMatch(const QString& fileName);

    TMatchEditModel* m_model = nullptr;
    TMdata m_header;
    int m_matchId = 0;
    QPoint m_pendingEdit{-1, -1};                // row and column of a cell committed by its editor
    QStringList m_players{QString(), QString()}; // the match's side names, for new legs
};

// Opens the match editor on a match (0: on the list of all matches).
TfrmEdit* OpenMatchEditor(QMdiArea* area, int matchId);
