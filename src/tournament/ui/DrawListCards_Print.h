#pragma once
// Printing the assignment cards of a draw's player or pair list: the job a
// list hands over (which card entry, its lists and texts), the "Pages"
// dialog of a range print, and the sink that prints the job on the program's
// printer. Tests put their own sink and dialog runner in place.

#include "reports/reports_Cards.h"
#include "tournament/store/DrawListCards.h"
#include "tournament/store/DrawPairList_DbStore.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>

class QSpinBox;
class QPushButton;

enum class TCardKind { Singles, Pairs, Winmau };

struct TCardJob {
    TCardKind Kind = TCardKind::Singles;
    bool PrintTwo = false;  // one card for each side of a match
    QString Caption;        // the list window's caption
    QString Footer;
    TCardList Cards;
    TCardHeader Header;
    QImage Picture;         // null: no footer picture
    QString JobTitle;       // empty: the report's default
};

// Appends one row's card to the parallel lists of a singles or Winmau job.
void AppendSinglesCard(TCardList& cards, const TSinglesCardData& card);

// Appends one row's card to the parallel lists of a pairs job.
void AppendPairsCard(TCardList& cards, const TPairsCardData& card);

// Prints the job through the sink in place (the program's printer unless a
// test set one); a printer that refuses the job is reported in an error box.
void PrintCardJob(const TCardJob& job);
using TCardSink = std::function<void(const TCardJob&)>;
// An empty sink restores the program's printer.
void SetCardSink(TCardSink sink);

// The "Pages" dialog: From and To, each 1..pages, To starting at pages; only
// an "Ok" button.
class TfrmPages : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPages(int pages, QWidget* parent = nullptr);
    QSpinBox* spFrom = nullptr;
    QSpinBox* spTo = nullptr;
    QPushButton* cmdOk = nullptr;

    // Runs the dialog (or the test runner) and hands back the chosen pages,
    // From never above To.
    static void AskPages(int pages, int& from, int& to, QWidget* parent = nullptr);
    using TDialogRunner = std::function<int(QDialog&)>;
    static void SetDialogRunner(TDialogRunner runner);
};
