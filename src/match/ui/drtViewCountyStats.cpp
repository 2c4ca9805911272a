/*
 * Builds a black, frameless board of label pairs, the left player's value beside the right
 * player's. The constructor creates the pairs with placeholder captions, then FormCreate loads the
 * logo, takes the screen's geometry and runs the layout. FormResize works downwards from the legs
 * and averages through the names and five rows of figures to the scrolling line, each part
 * starting from the one above. The names are fitted again after each layout and whenever one of
 * their captions changes.
 */
#include "match/ui/drtViewCountyStats.h"

#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "match/ui/KsmBoardLabels.h"

#include <QLabel>
#include <QPushButton>

TfrmCstats::TfrmCstats(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmCstats"));
    setWindowTitle(QStringLiteral("Stats"));
    // Closing deletes the board, so it must be created with new, and a plain pointer to it is
    // invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    const QColor white(255, 255, 255);
    const QColor yellow(255, 255, 0);
    // Takes the members by reference to fill both pointers at once. The object names get the
    // suffixes 1 and 2, so "ton" gives ton1 and ton2.
    const auto pair = [&](THLabel*& left, THLabel*& right, const char* name, const QString& header,
                          const QString& captionL, const QString& captionR, const QColor& colour) {
        left = NewBoardLabel(this, QString::fromLatin1(name) + QLatin1Char('1'), header, captionL, colour);
        right = NewBoardLabel(this, QString::fromLatin1(name) + QLatin1Char('2'), header, captionR, colour);
    };
    pair(txtPlayer1, txtPlayer2, "txtPlayer", QStringLiteral("PLAYER"), QStringLiteral("Player L"),
         QStringLiteral("Player R"), white);
    pair(txtLeg1, txtLeg2, "txtLeg", QStringLiteral("LEGS"), QStringLiteral("0"), QStringLiteral("0"), yellow);
    pair(ave1, ave2, "ave", QStringLiteral("Average"), QStringLiteral("0.00"), QStringLiteral("0.00"), yellow);
    pair(ton1, ton2, "ton", QStringLiteral("TONS"), QStringLiteral("0"), QStringLiteral("0"), yellow);
    pair(tonp1, tonp2, "tonp", QStringLiteral("TON+"), QStringLiteral("0"), QStringLiteral("0"), yellow);
    pair(max1, max2, "max", QStringLiteral("180's"), QStringLiteral("0"), QStringLiteral("0"), yellow);
    pair(bleg1, bleg2, "bleg", QStringLiteral("BEST LEG"), QStringLiteral("0"), QStringLiteral("0"), yellow);
    pair(bs1, bs2, "bs", QStringLiteral("BEST SHOT"), QStringLiteral("0"), QStringLiteral("0"), yellow);

    vrScroll = NewBoardScroll(this, 3);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->hide();
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->adjustSize();
    connect(cmdClose, &QPushButton::clicked, this, &TfrmCstats::cmdCloseClick);
    // Connected once both name labels exist, because each handler passes the other label as
    // partner.
    connect(txtPlayer1, &THLabel::captionChanged, this, &TfrmCstats::txtPlayer1Change);
    connect(txtPlayer2, &THLabel::captionChanged, this, &TfrmCstats::txtPlayer2Change);
    FormCreate();
}

void TfrmCstats::FormCreate() {
    // Loaded before the layout, which centres the logo by its size.
    LoadBoardLogo(*imgLogo);
    setGeometry(BoardScreenGeometry(*this));
    // A board not shown yet gets no resize event: it is laid out now.
    FormResize();
}

void TfrmCstats::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

// Bodies are placed and the header strips lie above them, so every top leaves room for a header.
// The sizes are fixed shares of the window, cut to whole pixels; the gaps are constant.
void TfrmCstats::FormResize() {
    const int W = width();
    const int H = height();
    const int C = width();  // the board has no frame: its client is the whole board
    const int middle = C / 2;
    const auto place = [](THLabel* l, int left, int top, int width, int height) {
        l->SetBodyGeometry({left, top, width, height});
        SetBoardFontSize(*l, BoardFontSize(height));
    };

    const int legW = static_cast<int>(W / 11.36);
    const int legH = static_cast<int>(H / 10.78);
    // The body starts far enough down for the header to fit above it on the screen.
    const int legTop = txtLeg1->HeaderExtent() + 4;
    // At 1920 by 1080 the legs are 169 by 100 and start at 786 and 965, which leaves 10 pixels
    // around the middle.
    place(txtLeg1, middle - 5 - legW, legTop, legW, legH);
    place(txtLeg2, middle - 5 + 10, legTop, legW, legH);

    const int aveW = static_cast<int>(W / 7.0);
    const int aveH = static_cast<int>(H / 15.5);
    // The averages stand 3 pixels outside the legs with level tops: at W = 1920 they are 274 wide
    // and start at 509 and 1137.
    place(ave1, middle - 5 - legW - 3 - aveW, legTop, aveW, aveH);
    place(ave2, middle + 5 + legW + 3, legTop, aveW, aveH);

    const int playerW = static_cast<int>(W * 0.488);
    const int playerH = static_cast<int>(H / 13.77);
    const int playerTop = legTop + legH + 27;
    place(txtPlayer1, middle - 1 - playerW, playerTop, playerW, playerH);
    place(txtPlayer2, middle + 1, playerTop, playerW, playerH);

    const int rowW = static_cast<int>(W / 9.2);
    const int rowH = static_cast<int>(H / 11.81);
    int top = playerTop + playerH;
    const QList<std::pair<THLabel*, THLabel*>> rows = {{ton1, ton2}, {tonp1, tonp2}, {max1, max2}, {bleg1, bleg2},
                                                       {bs1, bs2}};
    for (const auto& [left, right] : rows) {
        // top holds the bottom of the block above and moves on by gap, header and body. With a
        // header extent of 20 and H = 1080 a row takes 3 + 20 + 91 = 114 pixels.
        top += 3 + left->HeaderExtent();
        place(left, middle - 5 - rowW, top, rowW, rowH);
        place(right, middle + 5, top, rowW, rowH);
        top += rowH;
    }

    const QFontMetrics sfm(vrScroll->font());
    // After the loop top is the lower edge of the last row, so the scrolling line follows the rows
    // at any size.
    vrScroll->setGeometry(30, top + 4, C - 60, sfm.height() + 8);

    cmdClose->move(C - 2 - cmdClose->width(), H - 2 - cmdClose->height());
    imgLogo->move((C - imgLogo->width()) / 2, H - 2 - imgLogo->height());

    // Called directly because place() has just reset the name fonts from the body height, which
    // drops any earlier fit, and no caption change follows to restore it.
    txtPlayer1Change();
    txtPlayer2Change();
}

void TfrmCstats::cmdCloseClick() { close(); }

void TfrmCstats::txtPlayer1Change() { FitBoardName(*txtPlayer1, txtPlayer2); }

void TfrmCstats::txtPlayer2Change() { FitBoardName(*txtPlayer2, txtPlayer1); }
