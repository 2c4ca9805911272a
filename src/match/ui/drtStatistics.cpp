/*
 * Shows the match-end record on a black full-screen dialog. ShowStatsBoard makes a new board, Fill
 * puts the record's texts on it, and the dialog then runs until it is closed. The constructor
 * creates the labels first and only then connects their signals and calls FormCreate, because the
 * layout uses nearly all of them. FormResize places everything from the current width and height,
 * and LayoutColumns continues outwards from the averages it has placed. A later caption change in
 * a name or an average fits that text again.
 */
#include "match/ui/drtStatistics.h"
#include "platform/KsmFontFamilies.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Services.h"
#include "data/stats/drtCheckouts.h"
#include "match/ui/KsmBoardLabels.h"
#include "settings/keys/MatchSettings.h"
#include "platform/KsmPrompter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <memory>

namespace {

const QColor kYellow(255, 255, 0);

// The label starts at the picture's own size but scales its contents, which lets FormResize
// stretch the edge pieces of the frame. The parent owns the label.
QLabel* NewPicture(QWidget* parent, const QString& name, const QString& resource) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setScaledContents(true);
    const QImage img = KsmResourceImage(QStringLiteral("BITMAP"), resource);
    l->setPixmap(QPixmap::fromImage(img));
    l->resize(img.size());
    return l;
}

QLabel* NewText(QWidget* parent, const QString& name, const QString& text, int pixels) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Plain text keeps characters such as < or & in the text from being read as markup.
    l->setTextFormat(Qt::PlainText);
    QFont f(ArialFamily());
    f.setPixelSize(pixels);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kYellow);
    l->setPalette(pal);
    // The layout positions these labels by their width and height, so the size must follow the
    // final font.
    l->adjustSize();
    return l;
}

// Places a label by its body (the header strip stays above it).
void PlaceBody(THLabel* l, int left, int top, int width, int height) { l->SetBodyGeometry({left, top, width, height}); }

} // namespace

TfrmStats::TfrmStats(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("frmStats"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    // The captions here are samples that Fill replaces. Of the headers, Fill sets only the one of
    // labLegs and may clear the one of txtCountylegs; the others stay as given here.
    blPlayers = NewBoardLabel(this, QStringLiteral("blPlayers"), QStringLiteral("PLAYERS"),
                              QStringLiteral("Player 1 vs. Player 2"), kYellow);
    labLegs = NewBoardLabel(this, QStringLiteral("labLegs"), QStringLiteral("LEGS"), QStringLiteral("0-0"), kYellow);
    txtCountylegs = NewBoardLabel(this, QStringLiteral("txtCountylegs"), QStringLiteral("TOTAL GAMES"),
                                  QStringLiteral("25-25"), kYellow);
    txtCountylegs->hide();
    blAve1 = NewBoardLabel(this, QStringLiteral("blAve1"), QStringLiteral("AVERAGE"), QStringLiteral("103.00"), kYellow);
    blAve2 = NewBoardLabel(this, QStringLiteral("blAve2"), QStringLiteral("AVERAGE"), QStringLiteral("103.00"), kYellow);
    txtTon1 = NewBoardLabel(this, QStringLiteral("txtTon1"), QStringLiteral("TONS"), QStringLiteral("999"), kYellow);
    txtTon2 = NewBoardLabel(this, QStringLiteral("txtTon2"), QStringLiteral("TONS"), QStringLiteral("999"), kYellow);
    txtTonPl1 = NewBoardLabel(this, QStringLiteral("txtTonPl1"), QStringLiteral("TONPLUS"), QStringLiteral("999"), kYellow);
    txtTonpl2 = NewBoardLabel(this, QStringLiteral("txtTonpl2"), QStringLiteral("TONPLUS"), QStringLiteral("999"), kYellow);
    txtMax1 = NewBoardLabel(this, QStringLiteral("txtMax1"), QStringLiteral("180's"), QStringLiteral("99"), kYellow);
    txtMax2 = NewBoardLabel(this, QStringLiteral("txtMax2"), QStringLiteral("180's"), QStringLiteral("99"), kYellow);
    labLW1 = NewBoardLabel(this, QStringLiteral("labLW1"), QStringLiteral("LWAT"), QStringLiteral("99"), kYellow);
    labLw2 = NewBoardLabel(this, QStringLiteral("labLw2"), QStringLiteral("LWAT"), QStringLiteral("99"), kYellow);
    // Hidden until a record asks for them. LayoutColumns places them all the same, as the
    // outermost column, so showing them moves nothing else.
    labLW1->hide();
    labLw2->hide();

    vrScroll = NewBoardScroll(this, 2);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    labUrl = NewText(this, QStringLiteral("labUrl"), ProductWebAddress(), 16);
    labCp = NewText(this, QStringLiteral("labCp"), QString(), 10);

    imgClose = new KsmClickLabel(this);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    const QImage close = KsmResourceImage(QStringLiteral("BITMAP"), QStringLiteral("STATSCLOSE"));
    imgClose->setPixmap(QPixmap::fromImage(close));
    imgClose->resize(close.size());
    imgClose->setCursor(Qt::PointingHandCursor);
    connect(imgClose, &KsmClickLabel::clicked, this, &QDialog::close);

    iLeftUpper = NewPicture(this, QStringLiteral("iLeftUpper"), QStringLiteral("FRAMELEFTUPPER"));
    iRightUpper = NewPicture(this, QStringLiteral("iRightUpper"), QStringLiteral("FRAMERIGHTUPPER"));
    iBottomLeft = NewPicture(this, QStringLiteral("iBottomLeft"), QStringLiteral("FRAMEBOTTOMLEFT"));
    iBottomRight = NewPicture(this, QStringLiteral("iBottomRight"), QStringLiteral("FRAMEBOTTOMRIGHT"));
    iTop = NewPicture(this, QStringLiteral("iTop"), QStringLiteral("FRAMETOP"));
    iBottom = NewPicture(this, QStringLiteral("iBottom"), QStringLiteral("FRAMEBOTTOM"));
    iLeft = NewPicture(this, QStringLiteral("iLeft"), QStringLiteral("FRAMELEFT"));
    iRight = NewPicture(this, QStringLiteral("iRight"), QStringLiteral("FRAMERIGHT"));

    // Connected only now because blAve1Change and blAve2Change run LayoutColumns, which uses all
    // the column labels and would meet null pointers earlier.
    connect(blAve1, &THLabel::captionChanged, this, &TfrmStats::blAve1Change);
    connect(blAve2, &THLabel::captionChanged, this, &TfrmStats::blAve2Change);
    connect(blPlayers, &THLabel::captionChanged, this, [this] { FitBoardName(*blPlayers, nullptr); });
    FormCreate();
}

void TfrmStats::FormCreate() {
    // The whole screen, from its top left corner.
    setGeometry(BoardScreenGeometry(*this));
    const int speed = ksm::setting::BoardScrollSpeed.read();
    // A stored speed of zero or less is no usable interval and becomes 20.
    vrScroll->SetInterval(speed > 0 ? speed : 20);
    labCp->setText(QStringLiteral("Statistics by Kestrum"));
    // The label was created empty, so it needs a new size before FormResize places it by its
    // height.
    labCp->adjustSize();
    // Loaded before the layout, which centres the logo by its width and stands the web address on
    // top of it.
    LoadBoardLogo(*imgLogo);
    // A board not shown yet gets no resize event: it is laid out now.
    FormResize();
}

// Setting the captions already sets off the handlers for names and averages. The full layout at
// the end is still needed, since the position of the legs depends on the header height of labLegs,
// and that header is set here.
void TfrmStats::Fill(const TMatchEndBoard& b) {
    txtTon1->SetCaption(b.txtTon1);
    txtTon2->SetCaption(b.txtTon2);
    txtTonPl1->SetCaption(b.txtTonPl1);
    txtTonpl2->SetCaption(b.txtTonpl2);
    txtMax1->SetCaption(b.txtMax1);
    txtMax2->SetCaption(b.txtMax2);
    labLW1->SetCaption(b.labLW1);
    labLw2->SetCaption(b.labLw2);
    labLW1->setVisible(b.LwatVisible);
    labLw2->setVisible(b.LwatVisible);
    blAve1->SetCaption(b.blAve1);
    blAve2->SetCaption(b.blAve2);
    labLegs->SetCaption(b.labLegs);
    labLegs->SetHeader(b.labLegsHeader);
    txtCountylegs->SetCaption(b.txtCountylegs);
    txtCountylegs->setVisible(b.txtCountylegsVisible);
    // Clears the header given in the constructor. ShowStatsBoard makes a new board for each
    // record, so it never has to be put back.
    if (!b.txtCountylegsHeaderVisible) txtCountylegs->SetHeader(QString());
    vrScroll->SetCaption(b.vrScroll);
    blPlayers->SetCaption(b.blPlayers);
    FormResize();
}

void TfrmStats::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    FormResize();
}

// Computes every position afresh from the window size, so it can run any number of times. The
// order matters: averages before LayoutColumns, the logo before the address above it, font sizes
// before the fitting at the end. At W = 1920 the names are 1850 by 86, the legs 384 by 130 and the
// averages 235 by 91.
void TfrmStats::FormResize() {
    const int W = width();
    const int H = height();

    labCp->move(40, H - 40 - labCp->height());

    const int pw = W - 70;
    const int ph = static_cast<int>(pw * 0.0468);
    PlaceBody(blPlayers, (W - pw) / 2, 60, pw, ph);

    const int lw = static_cast<int>(W * 0.2);
    const int lh = static_cast<int>(lw * 0.34);
    // The body of labLegs starts below the names with room for its own header strip and spacing,
    // plus 5 pixels.
    const int legsTop = 60 + ph + labLegs->HeaderHeight() + labLegs->LabelSpacing() + 5;
    PlaceBody(labLegs, (W - lw) / 2, legsTop, lw, lh);
    PlaceBody(txtCountylegs, (W - lw) / 2, legsTop + lh + 2, lw, lh);

    imgLogo->move((W - imgLogo->width()) / 2, H - 40 - imgLogo->height());
    labUrl->move((W - labUrl->width()) / 2, imgLogo->y() - 4 - labUrl->height());

    const int aw = static_cast<int>(W / 8.17);
    const int ah = static_cast<int>(aw * 0.39);
    const int legsLeft = (W - lw) / 2;
    // The averages stand 5 pixels from the legs with their tops level. At W = 1920 legsLeft is
    // 768, so the bodies start at 528 and 1157.
    PlaceBody(blAve1, legsLeft - 5 - aw, legsTop, aw, ah);
    PlaceBody(blAve2, legsLeft + lw + 5, legsTop, aw, ah);

    for (THLabel* l : {blPlayers, labLegs, txtCountylegs, blAve1, blAve2})
        SetBoardFontSize(*l, BoardFontSize(l->BodyGeometry().height()));
    LayoutColumns();

    // The strip is as high as one line of its font plus 8 pixels, centred on the board with 40
    // pixels free at each side.
    const QFontMetrics sfm(vrScroll->font());
    vrScroll->setGeometry(40, (H - (sfm.height() + 8)) / 2, W - 80, sfm.height() + 8);

    // The size of the upper left corner stands for all four: the edges start and end by it, so
    // corner pictures of different sizes would leave gaps or overlaps.
    const QSize c = iLeftUpper->size();
    iLeftUpper->move(0, 0);
    iRightUpper->move(W - iRightUpper->width(), 0);
    iBottomLeft->move(0, H - iBottomLeft->height());
    iBottomRight->move(W - iBottomRight->width(), H - iBottomRight->height());
    iLeft->setGeometry(0, c.height(), iLeft->width(), H - 2 * c.height());
    iRight->setGeometry(W - iRight->width(), c.height(), iRight->width(), H - 2 * c.height());
    iTop->setGeometry(c.width(), 0, W - 2 * c.width(), iTop->height());
    iBottom->setGeometry(c.width(), H - iBottom->height(), W - 2 * c.width(), iBottom->height());

    imgClose->move(W - 35 - imgClose->width(), H - 35 - imgClose->height());

    // Fitted after the fonts were set from the body heights, because setting those again would
    // replace the fit. Each average is fitted with the other as its partner.
    FitBoardName(*blPlayers, nullptr);
    FitBoardName(*blAve1, blAve2);
    FitBoardName(*blAve2, blAve1);
}

// Needs the averages placed first, since their bodies give the starting edges, the tops and the
// common height. The last column is as wide as it is high.
void TfrmStats::LayoutColumns() {
    const int W = width();
    const QRect a1 = blAve1->BodyGeometry();
    const QRect a2 = blAve2->BodyGeometry();
    const int h = a1.height();
    const int tonWidth = static_cast<int>(W * 0.068);
    const int maxWidth = static_cast<int>(W * 0.057);
    // From the averages outwards, 2 pixels apart.
    const struct {
        THLabel* left;
        THLabel* right;
        int width;
    } columns[] = {{txtTon1, txtTon2, tonWidth}, {txtTonPl1, txtTonpl2, tonWidth}, {txtMax1, txtMax2, maxWidth},
                   {labLW1, labLw2, h}};
    int leftEdge = a1.left();
    // QRect::right() is the last column inside, so 1 is added to get the edge just past the body,
    // matching left() on the other side.
    int rightEdge = a2.right() + 1;
    for (const auto& c : columns) {
        // At W = 1920 the left edge moves from 528 to 396, 264, 153 and 60, and the right edge
        // from 1392 to 1524, 1656, 1767 and 1860, so both sides keep 60 pixels free.
        leftEdge -= 2 + c.width;
        PlaceBody(c.left, leftEdge, a1.top(), c.width, h);
        PlaceBody(c.right, rightEdge + 2, a2.top(), c.width, h);
        rightEdge += 2 + c.width;
        for (THLabel* l : {c.left, c.right}) SetBoardFontSize(*l, BoardFontSize(h));
    }
}

void TfrmStats::blAve1Change() {
    FitBoardName(*blAve1, blAve2);
    LayoutColumns();
}

void TfrmStats::blAve2Change() {
    FitBoardName(*blAve2, blAve1);
    LayoutColumns();
}

// QDialog's close and reject both end in this virtual method, so the close picture, a double click
// and Escape all pass here, and the result code they bring is dropped.
void TfrmStats::done(int) {
    // However the board is closed, its caller gets OK.
    vrScroll->SetActive(false);
    QDialog::done(QDialog::Accepted);
}

void TfrmStats::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    close();
}

// ---- the match end ------------------------------------------------------------------

void ShowStatsBoard(const TMatchEndBoard& board) {
    // With no active window the parent is null and the board stands alone. With a parent, deleting
    // the board here also takes it off the parent's child list, so it is not deleted twice.
    auto form = std::make_unique<TfrmStats>(QApplication::activeWindow());
    form->Fill(board);
    ksm::prompter().runDialog(*form);
}

void RegisterStatsBoard() { SetMatchEndBoardShow(&ShowStatsBoard); }
