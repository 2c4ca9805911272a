/*
 * Builds and runs a frameless about box that serves both as a timed splash and as a dialog with a
 * button. ShowAboutBox creates the box, picks its mode and runs it modally; the constructor has by
 * then laid out all the widgets in fixed pixels. The timer and the button both end in close(), and
 * closeEvent turns that into an accepted dialog result. Clicks on the three link labels reach
 * OpenUrl, which hands the address to the desktop.
 */
#include "settings/ui/drtAbout.h"

#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Services.h"
#include "platform/KsmPrompter.h"

#include <algorithm>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

TfrmA* frmA = nullptr;

namespace {
const QColor kBack(40, 40, 40);

void placeLink(TfrmAboutLink* l, int x, int y, int w, int h) {
    l->setGeometry(x, y, w, h);
    l->setAlignment(Qt::AlignCenter);
    // Colours by palette: a style sheet would bring in the style-sheet
    // machinery for four words of text on a splash.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::yellow);
    l->setPalette(pal);
    l->setAutoFillBackground(false);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setPointSize(8);  // the longest caption fits its 135 pixels
    l->setFont(f);
}
} // namespace

// The font is copied, changed and set again, because font() gives read-only access; leaveEvent
// undoes the underline the same way.
void TfrmAboutLink::enterEvent(QEnterEvent* e) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QLabel::enterEvent(e);
}

void TfrmAboutLink::leaveEvent(QEvent* e) {
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    QLabel::leaveEvent(e);
}

// The link reacts to the press, not the release, and only to the left button.
void TfrmAboutLink::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(e);
}

// The click handlers look up OpenUrl when they run, so replacing it after construction still takes
// effect.
TfrmA::TfrmA(const QString& versionText, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      OpenUrl([](const QUrl& u) { return QDesktopServices::openUrl(u); }) {
    FormCreate(versionText);
}

void TfrmA::FormCreate(const QString& versionText) {
    setObjectName(QStringLiteral("frmA"));
    // The size comes first because the panel, the picture and the mask are all measured from it:
    // the picture, for instance, gets min(501, 471) = 471 pixels of width.
    setFixedSize(471, 296);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(pal);

    Image1 = new QLabel(Panel1);
    // The picture strip is 501 wide; the box is narrower, so the picture is
    // fitted to the box rather than cut at its right edge. The logo comes
    // already drawn at that size: scaling it smoothly here cost more of the
    // start than anything else on the splash.
    Image1->setGeometry(0, 0, std::min(501, width()), 159);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(KsmResourceImage(QStringLiteral("JPEG"), QStringLiteral("KSMSPLASHJPG"))));

    txtInfo = new QPlainTextEdit(Panel1);
    txtInfo->setGeometry(2, 185, 241, 98);
    txtInfo->setReadOnly(true);
    txtInfo->setFrameShape(QFrame::NoFrame);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette info = txtInfo->palette();
    info.setColor(QPalette::Text, Qt::white);
    info.setColor(QPalette::Base, kBack);
    txtInfo->setPalette(info);
    QFont bold = txtInfo->font();
    bold.setBold(true);
    txtInfo->setFont(bold);
    txtInfo->setPlainText(QStringLiteral("  Version: %1\n  \n  %2").arg(versionText, OwnershipNotice()));

    uLab = new TfrmAboutLink(ProductWebAddress(), Panel1);
    placeLink(uLab, 284, 206, 162, 17);
    uMail = new TfrmAboutLink(ContactMailAddress(), Panel1);
    placeLink(uMail, 278, 221, 177, 17);
    urlDown = new TfrmAboutLink(QStringLiteral("Download latest version..."), Panel1);
    placeLink(urlDown, 282, 238, 160, 17);  // centred where a 135-pixel label would be
    // The tool tip is also where urlDownClick takes its address from, so changing this text
    // changes what the link opens.
    urlDown->setToolTip(DownloadAddress());
    connect(uLab, &TfrmAboutLink::clicked, this, &TfrmA::uLabClick);
    connect(uMail, &TfrmAboutLink::clicked, this, &TfrmA::uMailClick);
    connect(urlDown, &TfrmAboutLink::clicked, this, &TfrmA::urlDownClick);

    cmdClose = new QPushButton(QStringLiteral("&Continue"), Panel1);
    cmdClose->setGeometry(361, 271, 108, 20);
    // Hidden until SetSplashMode decides whether the button is needed.
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &TfrmA::cmdCloseClick);

    tmClose = new QTimer(this);
    tmClose->setInterval(4000);
    tmClose->setSingleShot(true);
    connect(tmClose, &QTimer::timeout, this, &TfrmA::tmCloseTimer);

    // A rounded outline, with the middle kept whole.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 10, 10);
    // At 471 by 296 the added rectangle runs from (60, 60) to (411, 236), well inside the outline,
    // so only the corners are cut off.
    const QRegion outline = QRegion(rounded.toFillPolygon().toPolygon())
                                .united(QRect(QPoint(60, 60), QPoint(width() - 60, height() - 60)));
    setMask(outline);
}

// The four seconds count from this call, and calling it again with true starts them anew.
void TfrmA::SetSplashMode(bool splash) {
    if (splash) tmClose->start();
    else tmClose->stop();
    cmdClose->setVisible(!splash);
}

void TfrmA::closeEvent(QCloseEvent* e) {
    // Stopped first, so that a box closed early gets no later timeout.
    tmClose->stop();
    done(QDialog::Accepted);
    e->accept();
}

void TfrmA::uLabClick() {
    // The address is kept without a scheme, as the label shows it, so the scheme is added here.
    OpenUrl(QUrl(QStringLiteral("https://") + ProductWebAddress()));
}

void TfrmA::uMailClick() {
    QUrl u(QStringLiteral("mailto:") + ContactMailAddress());
    u.setQuery(QStringLiteral("subject=Kestrum"));
    OpenUrl(u);
}

void TfrmA::urlDownClick() {
    OpenUrl(QUrl(urlDown->toolTip()));
}

// The box lives on the stack and frmA points to it only while runDialog is running, so the pointer
// must be cleared before the function returns. The mode is set before the box is shown, as the
// button starts hidden and the timer stopped.
void ShowAboutBox(bool splash) {
    TfrmA box(TKsmVersioninfo().Version());
    frmA = &box;
    box.SetSplashMode(splash);
    ksm::prompter().runDialog(box);
    frmA = nullptr;
}
