// The reference of the program's start (ProgramStart/Cpu in bench_start.cpp):
// a Qt Widgets program that shows what every main window of its kind draws
// and nothing else: a main window with an MDI area, the program's menu bar
// titles, a status bar of panels with a text, in the program's style,
// shown as the program shows its own at a first start (maximized, over the
// size it returns to). No splash, no database, no version check: those are
// the program's own cost.

#include "controls/KsmLateIconStyle.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(new KsmLateIconStyle);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea);
    for (const char* title : {"&File", "&Edit", "&Tools", "&Downloads", "&View", "&Settings", "Inf&o", "Databases",
                              "&Window"})
        w.menuBar()->addMenu(QString::fromLatin1(title));
    const int widths[5] = {162, 392, 30, 50, 290};
    const char* texts[5] = {"www.kestrum.example", "", "FW", "", ""};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(QString::fromLatin1(texts[i]));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFixedWidth(widths[i]);
        w.statusBar()->addWidget(panel, i == 4 ? 1 : 0);
    }
    w.resize(792, 528);
    w.showMaximized();
    return app.exec();
}
