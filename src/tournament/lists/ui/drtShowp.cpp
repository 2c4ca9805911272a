/*
 * Fills the list window of a singles knock-out draw, either with the rows LoadDrawPlayerList
 * returns for the whole draw or with the single row of one match box, and turns rows into
 * assignment cards. OpenList and OpenMatchCard set the tournament and draw type before they touch
 * the database, because loading reads them from the window's fields. Match numbers and ids sit in
 * the grid beside the shown text. Card data is fetched through LoadSinglesCardData when a card is
 * made. The footer picture is kept in the database first, and the window follows once that has
 * worked.
 */
#include "tournament/lists/ui/drtShowp.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Util.h"
#include "data/ui/drtUtilsUi.h"
#include "settings/keys/PrintSettings.h"
#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"
#include "tournament/lists/store/FooterPicture_DbStore.h"
#include "data/ui/KsmCommandGuard.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmShowp::TfrmShowp(QMdiArea* area) : TDrawListWindow(area, "frmShowp", TColumns{}) {
    setWindowTitle(QStringLiteral("List players"));
    setMinimumWidth(500);
    // Titles and widths are matched to the column enum by position, 16 of each. The last four,
    // from colPlayerId to colOpponentId, have no title. A new column needs its place in the enum
    // and in both lists, or the later ones shift.
    CreateControls({QStringLiteral("No"), QStringLiteral("Player"), QStringLiteral("P"), QStringLiteral("Entry"),
                    QStringLiteral("Opponent"), QStringLiteral("P"), QStringLiteral("Entry"), QStringLiteral("Board"),
                    QStringLiteral("Time"), QStringLiteral("Group"), QStringLiteral("Print"), QStringLiteral("Start"),
                    QString(), QString(), QString(), QString()},
                   {28, 144, 20, 30, 142, 20, 30, 35, 34, 36, 41, 42, 9, 5, 17, 64},
                   {colPlayer, colOpponent, colBoard, colTime}, {colGroup});
    labFont->setText(QStringLiteral("Card title font"));
    for (int c : {colPaid, colOpponentPaid, colTime}) strD.SetColumnAlignment(c, Qt::AlignCenter);
    // Shading goes by the row's position, so the stripes stay regular after a sort.
    strD.OnCellStyle = [](int row, int column) {
        TKsmCellStyle s;
        s.Background = row % 2 == 0 ? QColor(0xFF, 0xE8, 0xA3) : QColor(Qt::white);
        if (column == colPlayer || column == colOpponent || column == colNo) {
            QFont f;
            f.setBold(true);
            s.Font = f;
        }
        if (column == colNo) s.Foreground = QColor(Qt::red);
        return s;
    };
    cmdBt = AddToolButton(tBar, "cmdBt", QStringLiteral("Board/time"), QStringLiteral("Order grid by board and time"),
                          false);
    chkFourCards = new QCheckBox(QStringLiteral("Winmau style"), tBar);
    chkFourCards->setObjectName(QStringLiteral("chkFourCards"));
    chkFourCards->setToolTip(QStringLiteral("Winmau style"));
    // A widget on a QToolBar is shown or hidden through the action addWidget returns, so it is
    // kept for OpenMatchCard.
    actFourCards = tBar->addWidget(chkFourCards);
    // Has to exist before the footer picture is loaded below, since SetStatus writes to it.
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    m_layout->addWidget(stBar);
    connect(cmdBt, &QToolButton::clicked, this, &TfrmShowp::cmdBtClick);

    ReadCardSettings();
    // Checked before the signal is connected, so restoring the setting does not write it back.
    chkFourCards->setChecked(ksm::setting::FourCardsPerPlayer.read());
    connect(chkFourCards, &QCheckBox::toggled, this,
            [](bool on) { ksm::setting::FourCardsPerPlayer.write(on); });
    // A failed read leaves imgPrint null and the window still opens, without a footer picture.
    GuardCommand([&] {
        imgPrint = LoadFooterPicture(SharedDb());
        if (!imgPrint.isNull()) SetStatus(QStringLiteral("Footer picture loaded from database"));
    });
    resize(900, 500);
}

void TfrmShowp::SetStatus(const QString& text) { stBar->showMessage(text); }

// ---- opening and loading ------------------------------------------------------------------

void TfrmShowp::OpenList(int tournamentId, int sessions, int groups, TDrawType drawType, const QString& title) {
    TBusy busy(*this);
    // LoadRows reads the tournament and draw type, AppendCard the sessions and groups, so all four
    // are set before anything loads.
    m_drawType = drawType;
    FSessions = sessions;
    FGroups = groups;
    m_tournamentId = tournamentId;
    // The steps share one guard: when one fails, the later ones are skipped, but the board/time
    // button is enabled all the same.
    GuardCommand([&] {
        LoadCardTexts(title);
        LoadPlayers();
        SyncToss(true);
    });
    cmdBt->setEnabled(true);
}

void TfrmShowp::LoadRows() {
    // Enabled once a load has run, also one that failed.
    struct TEnable {
        QToolButton* b;
        ~TEnable() { b->setEnabled(true); }
    } enable{cmdBt};
    // The draw type this list was opened with decides the group column.
    const int perGroup = m_drawType >= dr32 ? m_matchesPerGroup : 0;
    // The rows are read in full before PrepareGrid, so a failing query leaves this method before
    // it has touched the grid. Draw types below dr32 ask with 0 matches per group.
    const auto rows = LoadDrawPlayerList(SharedDb(), m_tournamentId, DrawSize(m_drawType), perGroup);
    PrepareGrid(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TDrawListRow& r = rows[static_cast<size_t>(i)];
        strD.SetCell(i, colPlayer, r.Player);
        // The match number is kept on the player cell counted from 1: DrawMatch 0 is kept as 1,
        // just as OpenMatchCard does with box.Index. It is separate from ShownMatch, which goes to
        // colMatch.
        strD.SetInts(i, colPlayer, r.DrawMatch + 1);
        strD.AddCheckBox(i, colPaid, r.Paid);
        strD.SetCell(i, colPlayerId, r.PlayerId);
        strD.SetCell(i, colEntry, r.Entry);
        strD.SetCell(i, colOpponent, r.Opponent);
        // Without an opponent the row gets neither a second paid box nor an entry number, so there
        // is nothing to tick for a missing player.
        if (r.OpponentId > 0) {
            strD.AddCheckBox(i, colOpponentPaid, r.OpponentPaid);
            strD.SetCell(i, colOpponentEntry, r.OpponentEntry);
        }
        strD.SetCell(i, colOpponentId, r.OpponentId);
        strD.SetCell(i, colBoard, r.Board);
        strD.SetCell(i, colTime, r.BTime);
        strD.SetCell(i, colMatch, r.ShownMatch);
        strD.SetCell(i, colFormat, r.Format);
        // A group of 0 leaves the cell empty instead of showing a 0.
        if (r.Group > 0) strD.SetCell(i, colGroup, r.Group);
        AddCardButton(i);
        strD.SetCell(i, colStart, QStringLiteral("N"));
    }
}

void TfrmShowp::OpenMatchCard(int tournamentId, const TDrawLabel& box, const QString& title, TDrawType drawType) {
    TBusy busy(*this);
    m_tournamentId = tournamentId;
    m_drawType = drawType;
    BeginMatchCard();
    actFourCards->setVisible(false);  // its stored state still applies to the card button
    GuardCommand([&] {
        LoadCardTexts(title);
        const QSqlDatabase db = SharedDb();
        // Paid is read per player, so the match is looked up once for each side. Board, time and
        // match number come from the first player's record; from the other only the paid flag is
        // used. Names, format and group are taken from the box itself.
        const TPdat own = ReadMatchOfPlayer(db, box.PlayerId1, box.Index, tournamentId);
        const TPdat other = ReadMatchOfPlayer(db, box.PlayerId2, box.Index, tournamentId);
        PrepareGrid(1);
        strD.SetCell(0, colPlayer, box.Player1());
        strD.SetInts(0, colPlayer, box.Index + 1);
        strD.AddCheckBox(0, colPaid, own.Paid);
        strD.SetCell(0, colPlayerId, box.PlayerId1);
        strD.SetCell(0, colEntry, PlayerEntryOf(db, box.PlayerId1));
        strD.SetCell(0, colBoard, own.Board);
        strD.SetCell(0, colTime, own.Btime);
        strD.SetCell(0, colMatch, own.Matchnum);
        strD.SetCell(0, colOpponent, box.Player2());
        strD.SetCell(0, colOpponentEntry, PlayerEntryOf(db, box.PlayerId2));
        strD.AddCheckBox(0, colOpponentPaid, other.Paid);
        strD.SetCell(0, colOpponentId, box.PlayerId2);
        strD.SetCell(0, colFormat, BestOfText(box.BestOfLegs, box.BestOfSets));
        AddCardButton(0);
        if (drawType >= dr32 && box.Group > 0) strD.SetCell(0, colGroup, box.Group);
        strD.SetCell(0, colStart, QStringLiteral("N"));
        // This path does not go through LoadPlayers, so sizing and numbering are done here, after
        // the cells are filled.
        strDView->AutoSizeColumns(1);
        strD.NumberColumn(colNo);
        SyncToss(true);
    });
}

// Board is the first key; time only orders matches on the same board.
void TfrmShowp::cmdBtClick() { strD.Sort({{colBoard, true}, {colTime, true}}); }

// ---- paid and toss keys ---------------------------------------------------------------------

void TfrmShowp::CopyPaid() { CopyPaidFromPlayers(SharedDb(), m_loadedTournamentId); }

QString TfrmShowp::PaidQuestion() const { return QStringLiteral("Set \"Paid\" setting  from \"Players\" setting ?"); }

int TfrmShowp::TeamKey(int id) { return PlayerTeamOf(SharedDb(), id); }

// ---- cards ----------------------------------------------------------------------------------

TCardJob TfrmShowp::NewJob() const {
    // Starts from the base job and changes only its kind, so whatever the base has filled in is
    // kept.
    TCardJob job = TDrawListWindow::NewJob();
    // Also when hidden in the one-match view.
    job.Kind = chkFourCards->isChecked() ? TCardKind::FourPerPlayer : TCardKind::Singles;
    return job;
}

// OpenMatchCard does not set the session and group counts, so a window opened only that way uses
// the defaults, 1 and 0.
void TfrmShowp::AppendCard(TCardJob& job, int row) {
    AppendSinglesCard(job.Cards, LoadSinglesCardData(SharedDb(), RowInput(row), FSessions, FGroups));
}

bool TfrmShowp::PrepareMatchCard(TCardJob& job, int row) {
    if (job.Kind == TCardKind::FourPerPlayer) {
        // A row without a player yields no card, and false tells the caller so. The job title is
        // left as it was for this kind.
        if (strD.Text(row, colPlayer).isEmpty()) return false;
        AppendCard(job, row);
        return true;
    }
    // Loaded here instead of through AppendCard because the registered names are also needed for
    // the job title.
    const TSinglesCardData card = LoadSinglesCardData(SharedDb(), RowInput(row), FSessions, FGroups);
    AppendSinglesCard(job.Cards, card);
    const QString strip = QStringLiteral(" ,-,.");
    job.JobTitle = QStringLiteral("Card_") + TKsmUtil::RemoveSubstrings(card.PlayerRegName, strip);
    // The second name follows the first directly; with no opponent the title ends after the
    // player's name.
    if (!card.OpponentRegName.isEmpty()) job.JobTitle += TKsmUtil::RemoveSubstrings(card.OpponentRegName, strip);
    return true;
}

// This only informs: it returns nothing, so it cannot stop the printing.
void TfrmShowp::BeforeRangePrint() {
    if (chkFourCards->isChecked())
        ShowInfo(QStringLiteral("You have selected the option to print the assignment cards in\r\n\"Winmau style\". "
                                "This will print the number of pages you choose \r\nmultiplied by 4. \"Winmau "
                                "style\" means 4 cards pr. player, printed on two pages, pr. match"));
}

// ---- footer picture --------------------------------------------------------------------------

void TfrmShowp::cmdPicClick() {
    TKsmDialog dlg(TKsmDialog::ftPicture);
    if (!dlg.Execute()) return;
    const QString fileName = dlg.FileName();
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    QImage picture;
    // A file that could not be opened leaves the bytes empty and ends in the same message as one
    // that is no picture. Decoding comes before storing, so bytes that QImage cannot read never
    // reach the database from here.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        ShowError(QStringLiteral("\"%1\" could not be loaded as a picture.").arg(fileName));
        return;
    }
    const QString suffix = QFileInfo(fileName).suffix();
    // The file's own bytes are stored, not a re-encoded image, with the suffix including its dot:
    // "logo.png" gives ".png", a name without a suffix an empty string.
    if (!GuardCommand([&] {
        StoreFooterPicture(SharedDb(), bytes, suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    }))
        return;
    // Set only after the write succeeded, so a refused one keeps the former picture in use.
    imgPrint = picture;
    SetStatus(QStringLiteral("Footer picture loaded"));
    // Only the name is recorded here; the constructor takes the picture from the database.
    ksm::setting::FooterPicture.write(fileName);
}

void TfrmShowp::cmdClearClick() {
    // On failure the picture stays stored, so it stays shown.
    if (!GuardCommand([&] { ClearFooterPicture(SharedDb()); })) return;
    ksm::setting::FooterPicture.write(QString());
    imgPrint = QImage();
    SetStatus(QStringLiteral("No footer picture"));
    ShowInfo(QStringLiteral("Footer picture deleted from database !"));
}
