// The reference of the program's start (ProgramStart/Cpu in bench_start.cpp):
// a bare Qt Widgets program that shows one window, a main window with an MDI
// area shown as the program shows its own at a first start (maximized, over
// the size it returns to), and waits for the user.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea);
    w.resize(792, 528);
    w.showMaximized();
    return app.exec();
}
