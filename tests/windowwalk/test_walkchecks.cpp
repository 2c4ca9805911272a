// The walk's own checks, each shown finding the fault it is there for on
// a small planted window, and keeping quiet on its sound twin.

#include "WalkCoverage.h"
#include "WalkPaint.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool AnyHolds(const QStringList& faults, const QString& part) {
    for (const QString& f : faults)
        if (f.contains(part)) return true;
    return false;
}

std::string Joined(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

// A window with one table: a cell and a header of long texts, in a column
// of `width` pixels.
std::unique_ptr<QWidget> TableWindow(int width) {
    auto window = std::make_unique<QWidget>();
    auto* view = new QTableView(window.get());
    auto* model = new QStandardItemModel(2, 2, view);
    model->setHorizontalHeaderLabels({QStringLiteral("Three-dart average"), QStringLiteral("Legs")});
    model->setItem(0, 0, new QStandardItem(QStringLiteral("Zoë-Hélène Fairweather-Smith & Co")));
    model->setItem(0, 1, new QStandardItem(QStringLiteral("7")));
    view->setModel(model);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setColumnWidth(0, width);
    view->setColumnWidth(1, 60);
    window->resize(width + 160, 160);
    view->setGeometry(0, 0, width + 150, 150);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// Paints "Best shot" into a box of the given width, and "180" at x.
class PaintedPanel : public QWidget {
public:
    PaintedPanel(int box, int x) : m_box(box), m_x(x) { resize(200, 60); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(QRect(4, 4, m_box, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Best shot"));
        p.drawText(QPoint(m_x, 50), QStringLiteral("180"));
    }

private:
    int m_box, m_x;
};

// Draws each cell's text at the cell's left edge, as far as it goes.
class UnclippedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->drawText(option.rect.bottomLeft() + QPoint(2, -4), index.data().toString());
    }
};

} // namespace

// A text a view's own painting runs past its cell into the next one is
// found, though nothing clips or shortens it.
TEST(WalkChecks, CellTextsRunningIntoTheNextCell) {
    for (const int width : {40, 420}) {
        auto window = TableWindow(width);
        auto* view = window->findChild<QTableView*>();
        ASSERT_TRUE(view);
        view->setItemDelegate(new UnclippedDelegate(view));
        view->viewport()->update();
        const QStringList faults = PaintFaults(window.get());
        EXPECT_EQ(AnyHolds(faults, QStringLiteral("cell (row 0, column 0) draws \"Zo")), width == 40)
            << width << ": " << Joined(faults);
    }
}

// A cell and a header section too narrow for their texts are found, named
// by their texts; a column wide enough passes.
TEST(WalkChecks, CellsAndHeadersTooNarrowForTheirTexts) {
    {
        auto narrow = TableWindow(40);
        const QStringList faults = PaintFaults(narrow.get());
        EXPECT_TRUE(AnyHolds(faults, QStringLiteral("QTableView cell (row 0, column 0) shows"))) << Joined(faults);
        EXPECT_TRUE(AnyHolds(faults, QStringLiteral("QHeaderView section 0 cuts \"Three-dart average\"")))
            << Joined(faults);
    }
    auto wide = TableWindow(420);
    const QStringList faults = PaintFaults(wide.get());
    EXPECT_TRUE(faults.isEmpty()) << Joined(faults);
}

// A list line longer than the list, not shortened, passes where the list
// scrolls sideways to its end, and is cut where it cannot; so is a row
// that the list's edge halves, where the list cannot scroll down to it.
TEST(WalkChecks, LinesAListScrollsTo) {
    const struct {
        const char* what;
        Qt::ScrollBarPolicy policy;
        bool cut;
    } cases[] = {
        {"scrolls sideways and down", Qt::ScrollBarAsNeeded, false},
        {"no scroll bars", Qt::ScrollBarAlwaysOff, true},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* list = new QListWidget(&window);
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(c.policy);
        list->setVerticalScrollBarPolicy(c.policy);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int i = 0; i < 12; ++i)
            list->addItem(QStringLiteral("Zoë-Hélène Fairweather & Brontë-Smythe of Ålesund & District %1").arg(i));
        list->setGeometry(0, 0, 160, 100);
        window.resize(170, 110);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = PaintFaults(&window);
        EXPECT_EQ(AnyHolds(faults, QStringLiteral("QListWidget cell (row 0, column 0) cuts")), c.cut)
            << c.what << ": " << Joined(faults);
        EXPECT_EQ(AnyHolds(faults, QStringLiteral("runs past")), c.cut) << c.what << ": " << Joined(faults);
    }
}

// A text a control paints itself into a box too small for it is cut by
// the box, a text painted past the control's edge is outside it; both in
// room pass.
TEST(WalkChecks, TextsAControlPaintsItself) {
    const struct {
        const char* what;
        int box, x;
        const char* fault;  // part of the fault, or null for none
    } cases[] = {
        {"in room", 120, 20, nullptr},
        {"box too narrow", 30, 20, "cuts \"Best shot\""},
        {"past the right edge", 120, 190, "draws \"180\""},
    };
    for (const auto& c : cases) {
        PaintedPanel panel(c.box, c.x);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        auto window = std::make_unique<QWidget>();
        panel.setParent(window.get());
        window->resize(220, 80);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QStringList faults = PaintFaults(window.get());
        if (c.fault) EXPECT_TRUE(AnyHolds(faults, QString::fromLatin1(c.fault))) << c.what << ": " << Joined(faults);
        else EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << Joined(faults);
        panel.setParent(nullptr);
    }
}

// A button whose caption hardly differs from its face is found; the usual
// colours pass.
TEST(WalkChecks, ButtonCaptionsStandOutFromTheirFace) {
    const struct {
        const char* what;
        QColor text, face;
        bool readable;
    } cases[] = {
        {"black on dark grey", Qt::black, QColor(64, 64, 64), false},
        {"white on light grey", Qt::white, QColor(220, 220, 220), false},
        {"black on light grey", Qt::black, QColor(220, 220, 220), true},
        {"white on navy", Qt::white, QColor(0, 0, 128), true},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Print"), &window);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; }")
                                  .arg(c.text.name(), c.face.name()));
        layout->addWidget(button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = ContrastFaults(&window);
        EXPECT_EQ(faults.isEmpty(), c.readable) << c.what << ": " << Joined(faults);
    }
}

// A window class the sources define, directly or through a base of
// theirs, without a row or a reason is found; so are a reason for a class
// no longer there and a class with both.
TEST(WalkChecks, WindowClassesWithoutARow) {
    const QMap<QString, QString> sources{
        {QStringLiteral("a.h"), QStringLiteral("class TfrmWalked : public QDialog {\n Q_OBJECT\n};\n"
                                               "class TPlanted final : public QMdiSubWindow, public Other {};\n")},
        {QStringLiteral("b.h"), QStringLiteral("class TBaseList : public QMdiSubWindow {};\n"
                                               "class TDerived : public TBaseList {};\n"
                                               "class TfrmLink : public QLabel {};\n"
                                               "class TModel : public QAbstractTableModel {};\n"
                                               "class TfrmForward;\n")},
    };
    const QStringList classes = WindowClassesIn(sources);
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TBaseList"), QStringLiteral("TDerived"), QStringLiteral("TPlanted"),
                                    QStringLiteral("TfrmLink"), QStringLiteral("TfrmWalked")}));
    const QSet<QString> walked{QStringLiteral("TfrmWalked"), QStringLiteral("TDerived")};
    const QMap<QString, QString> reasons{{QStringLiteral("TBaseList"), QStringLiteral("a base")},
                                         {QStringLiteral("TfrmLink"), QStringLiteral("a label")}};
    EXPECT_EQ(CoverageFaults(classes, walked, reasons),
              QStringList{QStringLiteral("TPlanted has no row of the walk and no reason for none")});
    const QMap<QString, QString> stale{{QStringLiteral("TBaseList"), QStringLiteral("a base")},
                                       {QStringLiteral("TfrmLink"), QStringLiteral("a label")},
                                       {QStringLiteral("TPlanted"), QStringLiteral("x")},
                                       {QStringLiteral("TfrmWalked"), QStringLiteral("x")},
                                       {QStringLiteral("TfrmGone"), QStringLiteral("x")}};
    EXPECT_EQ(CoverageFaults(classes, walked, stale),
              (QStringList{QStringLiteral("TfrmWalked has rows and a reason for none"),
                           QStringLiteral("TfrmGone has a reason but the sources define no such window")}));
}
