// The reference of the program's start (ProgramStart/Cpu in bench_start.cpp):
// a bare Qt Widgets program that shows one window, a main window of the
// program's first size with an MDI area, and waits for the user.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea);
    w.resize(792, 528);
    w.show();
    return app.exec();
}
