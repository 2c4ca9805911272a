#pragma once
// The score grid of one side of an X01 match as a widget: two columns (the
// visit's score and the points left after it), one row per visit of the
// current leg. The rules live in TScoreGridRules; this widget shows the
// cells, paints them, writes the statistics into its linked header labels,
// hands computer scores to the entry edit and asks the "Number of darts"
// question with its own small dialog.

#include "match/ScGridRules.h"

#include <QDialog>
#include <QPointer>
#include <QTableView>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QFrame;
class THLabel;

// The borderless "Number of darts" dialog shown at a checkout: the pictures
// of the dart counts that can finish the value, the keys 1, 2 and 3 (main
// keyboard or keypad; 1 and 2 only when that few darts can finish), and
// "Cancel" as the default button (Return and Escape cancel).
class TfrmNumDarts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNumDarts(QWidget* parent = nullptr);

    // The fewest darts that finish the value (1..4; 4: no picture at all).
    void SetMinimum(int minDarts);
    int Minimum() const { return m_min; }
    void SetBackground(const QColor& c);
    // The match editor's compact form: 108 x 72, no caption, the pictures
    // at the top and Cancel below them.
    void SetCompactLayout();
    // The darts chosen (1..3), or 0 when cancelled or not answered.
    int Answer() const { return m_answer; }
    // Chooses a dart count when it can finish the value; closes the dialog.
    void Choose(int darts);
    // The picture of 1, 2 or 3 darts.
    QToolButton* Picture(int darts) const;
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool HandleDigit(int key);

    int m_min = 1;
    int m_answer = 0;
    int m_picturesTop = 23;
    QFrame* m_panel = nullptr;
    QLabel* m_title = nullptr;
    std::array<QToolButton*, 3> m_pics{};
    QPushButton* m_cancel = nullptr;
};

class TScoreGrid : public QTableView, public TScoreGridRules {
    Q_OBJECT
public:
    explicit TScoreGrid(QWidget* parent = nullptr);
    ~TScoreGrid() override;

    // The window's score-entry edit: it gets the focus after a click and the
    // scores of computer opponents (KM_ENTERSCORE).
    QLineEdit* InputScore() const;
    void SetInputScore(QLineEdit* e);

    THLabel* LinkedLabel(TGridLabel which) const;
    void SetLinkedLabel(TGridLabel which, THLabel* l);
    THLabel* PlayerLabel() const { return LinkedLabel(glPlayer); }
    void SetPlayerLabel(THLabel* l) { SetLinkedLabel(glPlayer, l); }
    THLabel* ShowDartsInLeg() const { return LinkedLabel(glDartsInLeg); }
    void SetShowDartsInLeg(THLabel* l) { SetLinkedLabel(glDartsInLeg, l); }
    THLabel* ShowAverage() const { return LinkedLabel(glAverage); }
    void SetShowAverage(THLabel* l) { SetLinkedLabel(glAverage, l); }
    THLabel* ShowLegs() const { return LinkedLabel(glLegs); }
    void SetShowLegs(THLabel* l) { SetLinkedLabel(glLegs, l); }
    THLabel* ShowSets() const { return LinkedLabel(glSets); }
    void SetShowSets(THLabel* l) { SetLinkedLabel(glSets, l); }
    THLabel* ShowMaximums() const { return LinkedLabel(glMaximums); }
    void SetShowMaximums(THLabel* l) { SetLinkedLabel(glMaximums, l); }
    THLabel* ShowBestOutshot() const { return LinkedLabel(glBestOutshot); }
    void SetShowBestOutshot(THLabel* l) { SetLinkedLabel(glBestOutshot, l); }
    THLabel* ShowTons() const { return LinkedLabel(glTons); }
    void SetShowTons(THLabel* l) { SetLinkedLabel(glTons, l); }
    THLabel* ShowTonPlus() const { return LinkedLabel(glTonPlus); }
    void SetShowTonPlus(THLabel* l) { SetLinkedLabel(glTonPlus, l); }
    THLabel* ShowBestLeg() const { return LinkedLabel(glBestLeg); }
    void SetShowBestLeg(THLabel* l) { SetLinkedLabel(glBestLeg, l); }

    // Column widths, row height and font from the grid's size and VisibleRows.
    void UpdateLayout();
    // Pixels at the grid's foot that a panel laid over it covers (the
    // checkout hint); 0 when none. An empty row of that height follows the
    // grid's rows, and the last row scrolls up above it, so the newest
    // visit stays in sight.
    void SetCoveredFoot(int pixels);
    int CoveredFoot() const { return m_coveredFoot; }

    // The darts dialog while it shows, else null.
    TfrmNumDarts* DartsDialog() const { return m_dartsDialog; }

protected:
    void RowCountChanged(bool cellsKept) override;
    void CellChanged(int ACol, int ARow) override;
    void CurrentCellChanged() override;
    void Repaint() override;
    void LayoutChanged() override { UpdateLayout(); }
    void ApplyLabel(TGridLabel which, const QString& caption) override;
    int RunDartsDialog(int minDarts) override;
    void CloseDartsDialog() override;
    void PostScoreToInput(int score) override;

    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Model;
    class Delegate;
    void UseAntialiasedFont();
    void ApplySectionSizes();

    Model* m_model = nullptr;
    int m_coveredFoot = 0;
    Delegate* m_delegate = nullptr;
    std::array<QPointer<THLabel>, glCount> m_labels;
    QPointer<QLineEdit> m_input;
    QPointer<TfrmNumDarts> m_dartsDialog;
    int m_scrollBarWidth = 0;
    TGridLayout m_layout;
};
