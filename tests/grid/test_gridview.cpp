// The shared grid's view driven offscreen: check-box and button clicks,
// header-click sorting, editors per column with the can-edit hook, Enter and
// the always-edit mode, rows moved by their header, and the model's look.
#include "support/TestEnv.h"
#include "support/KsmDrive.h"

#include "controls/KsmFigureWidths.h"
#include "controls/KsmGridView.h"
#include "controls/KsmTextWidths.h"
#include "data/base/KsmGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

class GridViewTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        model.Reset(4);
        model.SetHeaders({"No", "Seeded", "Player", "Id"});
        model.SetCheckColumn(1);
        model.SetColumnWidth(2, 150);
        model.SetColumnHidden(3, true);
        const QList<QVariantList> rows = {{1, QVariant(), "Cee", 3}, {2, QVariant(), "abe", 1}, {3, QVariant(), "Bo", 2}};
        for (const QVariantList& r : rows) model.AppendRow(r);
        view.setModel(&model);
        view.SyncColumns();
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void Click(int row, int column) {
        const QRect r = view.visualRect(model.index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
    }
    // Outside a fitting the view's delegate measures every cell anew: each
    // column is as wide as its widest cell measured alone.
    void ExpectColumnsFitTheirCells() {
        const QAbstractItemView& measure = view;
        for (int c = 0; c < model.ColumnCount(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(view.columnWidth(c), measure.sizeHintForColumn(c));
        }
    }
    QStringList Names() {
        QStringList n;
        for (int i = 0; i < model.RowCount(); ++i) n << model.Text(i, 2);
        return n;
    }
    TKsmGridModel model;
    TKsmGridView view;
};

TEST_F(GridViewTest, TakesWidthsAndHiddenColumnsFromTheModel) {
    EXPECT_EQ(view.columnWidth(2), 150);
    EXPECT_TRUE(view.isColumnHidden(3));
    view.AutoSizeColumns(10);
    EXPECT_GE(view.columnWidth(0), 10 + view.fontMetrics().horizontalAdvance(QStringLiteral("No")));
}

TEST_F(GridViewTest, ACheckBoxClickTogglesAndReportsClickThenMouseUp) {
    QStringList events;
    QObject::connect(&view, &TKsmGridView::CheckBoxClick, [&](int r, int c, bool on) {
        events << QStringLiteral("click %1,%2 %3").arg(r).arg(c).arg(on);
        if (r == 0) model.SetChecked(0, true);  // a handler may keep a box checked
    });
    QObject::connect(&view, &TKsmGridView::CheckBoxMouseUp,
                     [&](int r, int c) { events << QStringLiteral("up %1,%2").arg(r).arg(c); });
    Click(1, 1);
    EXPECT_TRUE(model.IsChecked(1));
    Click(1, 1);
    EXPECT_FALSE(model.IsChecked(1));
    model.SetChecked(0, true);
    Click(0, 1);
    EXPECT_TRUE(model.IsChecked(0));
    EXPECT_EQ(events, (QStringList{"click 1,1 1", "up 1,1", "click 1,1 0", "up 1,1", "click 0,1 0", "up 0,1"}));
    Click(1, 2);  // a plain cell: no event
    EXPECT_EQ(events.size(), 6);
}

TEST_F(GridViewTest, AButtonCellReportsItsClick) {
    model.AddButton(2, 0, QStringLiteral("Edit"));
    QSignalSpy spy(&view, &TKsmGridView::ButtonClick);
    Click(2, 0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
}

TEST_F(GridViewTest, HeaderClicksSortWithTheArrowAndASecondClickReverses) {
    view.SetSortOnHeaderClick(true);
    EXPECT_EQ(Names(), (QStringList{"Cee", "abe", "Bo"})) << "switching on sorts nothing";
    const int x = view.horizontalHeader()->sectionViewportPosition(2) + 10;
    QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    const QStringList first = Names();
    QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    const QStringList second = Names();
    QStringList up{"abe", "Bo", "Cee"}, down{"Cee", "Bo", "abe"};
    EXPECT_TRUE((first == up && second == down) || (first == down && second == up));
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(model.SortColumn(), 2);
}

TEST_F(GridViewTest, EditorsPerColumnFollowTheCanEditHookAndEnterEndsTheEdit) {
    view.SetEditor(0, TKsmGridView::ekPositiveNumber);
    view.SetEditor(2, TKsmGridView::ekComboList, {"Ann", "Bea"});
    view.CanEdit = [](int row, int) { return row != 1; };
    QSignalSpy done(&view, &TKsmGridView::EditCellDone);
    QSignalSpy combo(&view, &TKsmGridView::ComboChange);

    view.setCurrentIndex(model.index(0, 0));
    view.edit(model.index(0, 0));
    auto* number = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(number, nullptr);
    QTest::keyClicks(number, QStringLiteral("-4x2"));
    EXPECT_EQ(number->text(), QStringLiteral("42")) << "positive whole numbers only";
    QTest::keyClick(number, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits queued
    EXPECT_EQ(model.Text(0, 0), QStringLiteral("42"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toInt(), 0);

    view.setCurrentIndex(model.index(1, 0));
    view.edit(model.index(1, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
    EXPECT_EQ(view.viewport()->findChild<QLineEdit*>(), nullptr) << "the hook refuses row 1";

    view.setCurrentIndex(model.index(2, 2));
    view.edit(model.index(2, 2));
    auto* box = view.viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    drive::Choose(box, 1);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.at(0).at(3).toString(), QStringLiteral("Bea"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.Text(2, 2), QStringLiteral("Bea"));
}

TEST_F(GridViewTest, AlwaysEditMovesOnToTheNextCellThatCanBeEdited) {
    view.SetEditor(0, TKsmGridView::ekText);
    view.SetAlwaysEdit(true);
    view.CanEdit = [](int row, int) { return row != 1; };
    view.setCurrentIndex(model.index(0, 0));
    view.edit(model.index(0, 0));
    auto* e = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    e->setText(QStringLiteral("x"));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.Text(0, 0), QStringLiteral("x"));
    EXPECT_EQ(view.currentIndex(), model.index(2, 0)) << "row 1 is skipped";
}

TEST_F(GridViewTest, DraggingARowHeaderMovesTheRowInTheModel) {
    view.SetRowMoving(true);
    view.verticalHeader()->moveSection(0, 2);  // what a drag of the header does
    EXPECT_EQ(Names(), (QStringList{"abe", "Bo", "Cee"}));
    EXPECT_EQ(view.verticalHeader()->visualIndex(0), 0) << "the header keeps its plain order";
}

TEST_F(GridViewTest, TheModelsStyleHookColoursAlignsAndHintsCells) {
    model.OnCellStyle = [](int row, int column) {
        TKsmCellStyle s;
        if (row == 0) s.Background = QColor(0xA8, 0xE1, 0xED);
        if (column == 1) s.Alignment = Qt::AlignCenter;
        return s;
    };
    model.SetHint(1, 2, QStringLiteral("a hint"));
    EXPECT_EQ(model.index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(0xA8, 0xE1, 0xED));
    EXPECT_FALSE(model.index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(model.index(1, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("a hint"));
    const QImage shot = view.grab().toImage();
    const QPoint p = view.viewport()->mapTo(&view, view.visualRect(model.index(0, 2)).center() + QPoint(50, 0));
    EXPECT_EQ(QColor(shot.pixel(p)), QColor(0xA8, 0xE1, 0xED));
}

TEST_F(GridViewTest, RowsAreEighteenHighAndFollowTheModelsHeightsAndMergedRanges) {
    EXPECT_EQ(view.rowHeight(0), 18);
    model.SetCell(1, 2, QStringLiteral("one\ntwo"));
    model.FitRowHeight(1, view.font());
    EXPECT_EQ(view.rowHeight(1), 36);
    model.MergeRowFrom(2, 1);
    EXPECT_EQ(view.columnSpan(2, 1), 3);
    model.InsertRow(0);
    EXPECT_EQ(view.columnSpan(3, 1), 3) << "spans and heights move with inserted rows";
    EXPECT_EQ(view.rowHeight(2), 36);
    EXPECT_EQ(view.rowHeight(0), 18);
    model.SplitCells(3, 2);
    EXPECT_EQ(view.columnSpan(3, 1), 1);
    model.MergeCells(0, 0, 2, 2);
    model.Sort(0, true);  // breaks the range of two rows
    EXPECT_EQ(view.rowSpan(0, 0), 1);
    EXPECT_EQ(view.columnSpan(0, 0), 1);
    // A list loaded again at once: its merged range shows, and goes with
    // the next load that has none.
    const auto load = [&](bool merged) {
        const TKsmGridModel::TBatch batch(model);
        model.ClearRows();
        for (int i = 0; i < 4; ++i) model.AppendRow({i, QVariant(), QStringLiteral("x"), i});
        if (merged) model.MergeCells(1, 1, 2, 1);
    };
    load(true);
    EXPECT_EQ(view.columnSpan(1, 1), 2);
    load(false);
    EXPECT_EQ(view.columnSpan(1, 1), 1);
}

TEST_F(GridViewTest, ASectionHeaderCellIsPaintedWhiteToSilver) {
    model.SetSectionRow(0, QStringLiteral("Outshots"));
    model.SetBanding(KsmBandColor());
    view.viewport()->update();
    const QImage shot = view.grab().toImage();
    const QRect r = view.visualRect(model.index(0, 0));
    EXPECT_GE(r.width(), view.columnWidth(0) + view.columnWidth(2)) << "one cell over the width";
    const QPoint top = view.viewport()->mapTo(&view, QPoint(r.right() - 10, r.top() + 3));
    const QPoint bottom = view.viewport()->mapTo(&view, QPoint(r.right() - 10, r.bottom() - 3));
    EXPECT_GT(QColor(shot.pixel(top)).lightness(), QColor(shot.pixel(bottom)).lightness());
    const QColor low(shot.pixel(bottom));
    EXPECT_LE(std::abs(low.red() - low.blue()), 8) << "grey, not the band: " << low.name().toStdString();
    const QPoint band = view.viewport()->mapTo(&view, view.visualRect(model.index(2, 2)).center() + QPoint(50, 0));
    EXPECT_EQ(QColor(shot.pixel(band)), KsmBandColor());
}

TEST_F(GridViewTest, HeaderSortingCanStartDescendingRefuseColumnsAndTellsItsEnd) {
    view.SetSortOnHeaderClick(true);
    view.SetFirstSortDescending(true);
    view.CanSort = [](int column) { return column != 0; };
    QSignalSpy sorted(&view, &TKsmGridView::Sorted);
    const auto clickHeader = [&](int column) {
        const int x = view.horizontalHeader()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    clickHeader(2);
    EXPECT_EQ(Names(), (QStringList{"Cee", "Bo", "abe"})) << "descending first";
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(2);
    EXPECT_EQ(Names(), (QStringList{"abe", "Bo", "Cee"}));
    clickHeader(0);
    EXPECT_EQ(Names(), (QStringList{"abe", "Bo", "Cee"})) << "column 0 may not sort";
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), 2) << "the arrow stays";
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    ASSERT_EQ(sorted.count(), 2);
    EXPECT_EQ(sorted.at(1).at(0).toInt(), 2);
    EXPECT_TRUE(sorted.at(1).at(1).toBool());
    EXPECT_TRUE(view.horizontalHeader()->isSortIndicatorShown());
}

TEST_F(GridViewTest, AutoSizedWidthsGoBackToTheModelForPrintsAndExports) {
    model.SetCell(0, 2, QStringLiteral("A rather long player name indeed"));
    view.AutoSizeColumns(1);
    EXPECT_EQ(model.ColumnWidth(2), view.columnWidth(2));
    EXPECT_GT(model.ColumnWidth(2), view.fontMetrics().horizontalAdvance(QStringLiteral("A rather long player name")));
    EXPECT_EQ(model.ColumnWidth(3), 64) << "a hidden column is not sized";
}

// A column fitted to its contents is exactly as wide as its widest cell,
// each cell measured alone by the item delegate: cells of the same text
// share one measurement, and that changes no width (texts that kern, marks,
// another script, a number, an empty text and no text at all, a bold cell,
// check boxes).
TEST_F(GridViewTest, AutoSizedColumnsFitTheirWidestCellAsEachCellMeasuredAlone) {
    const QList<QVariantList> rows = {
        {12345678, QStringLiteral("AVA"), QStringLiteral("AVAVAVAVAV"), 1234567},
        {QString(), QStringLiteral("Yes"), QStringLiteral("WAVY AVAVA office ﬁnals"), 7654321},
        {QVariant(), QStringLiteral("AVA"), QStringLiteral("WAVY AVAVA office ﬁnals"), 3.25},
        {3.25, QString(), QStringLiteral("سلام عليكم"), 1111111},
        {QStringLiteral("47.11"), QStringLiteral("Top"), QStringLiteral("office ﬁnals"), QStringLiteral("47.11")},
        {QStringLiteral("41.17"), QVariant(), QStringLiteral("Tóth Zoë"), QStringLiteral("41.17")}};
    const int bold = model.RowCount() + 2;  // the second of the same text, after the fixture's rows
    for (const QVariantList& r : rows) model.AppendRow(r);
    model.SetColumnHidden(3, false);
    model.OnCellStyle = [bold](int row, int column) {
        TKsmCellStyle s;
        if (row == bold && column == 2) {
            QFont bold;
            bold.setBold(true);
            s.Font = bold;
        }
        return s;
    };
    model.SetHeaders({QString(), QString(), QString(), QString()});  // the cells decide
    view.SyncColumns();
    view.AutoSizeColumns(0);

    // Outside the fitting the view's delegate measures every cell anew.
    const QAbstractItemView& measure = view;
    for (int c = 0; c < model.ColumnCount(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_GT(measure.sizeHintForColumn(c), view.horizontalHeader()->sectionSizeHint(c));
        EXPECT_EQ(view.columnWidth(c), measure.sizeHintForColumn(c));
    }
}

// A second fitting of the same view reuses what the first measured, and
// measures anew once the font it measured in has changed: each column is
// still as wide as its widest cell measured alone (Latin texts that kern,
// with spaces inside, digits and separators, a text with spaces at its end).
TEST_F(GridViewTest, FittingAgainAfterTheFontChangesMeasuresInTheNewFont) {
    const QList<QVariantList> rows = {
        {QStringLiteral("170,164,161,121,100"), QStringLiteral("Wa To AV"), QStringLiteral("Tóth Zoë, Yves"), 3.25},
        {QStringLiteral("41.17-38.90"), QStringLiteral("AVAV."), QStringLiteral("office finals  "), 47},
        {QStringLiteral("14/12/2026 19:58"), QStringLiteral("LT Ty"), QStringLiteral("Sets"), QStringLiteral("1-0")}};
    for (const QVariantList& r : rows) model.AppendRow(r);
    model.SetColumnHidden(3, false);
    model.SetHeaders({QString(), QString(), QString(), QString()});  // the cells decide
    view.SyncColumns();
    const auto expectFitted = [&] { ExpectColumnsFitTheirCells(); };
    view.AutoSizeColumns(0);
    expectFitted();
    const int narrow = view.columnWidth(2);
    QFont larger = view.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    view.setFont(larger);
    view.AutoSizeColumns(0);
    expectFitted();
    EXPECT_GT(view.columnWidth(2), narrow);
    view.AutoSizeColumns(0);  // measured in this font already
    expectFitted();
}

// The view's font, in bold and at twice its size.
QList<QFont> TestFonts(const TKsmGridView& view) {
    QFont bold = view.font();
    bold.setBold(true);
    QFont large = view.font();
    large.setPointSizeF(large.pointSizeF() * 2);
    return {view.font(), bold, large};
}

// The option the view gives a cell of text in `font` while it sizes a column.
QStyleOptionViewItem CellOption(TKsmGridView& view, const QFont& font) {
    QStyleOptionViewItem option;
    option.widget = &view;
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    return option;
}

// A text of figures is sized from its figures' advances once enough cells
// were asked: each size is the one the style gives the same cell, in the
// view's font, in bold and at twice its size; a text with a figure the font
// sets apart from its neighbour ("/" beside a digit kerns in many fonts)
// is left to the style, and no other text is taken.
TEST(FigureWidths, EveryFigureTextMeasuresAsTheStyleMeasuresIt) {
    const QStringList texts = {"0",     "7",          "11",         "1.1",   "47.11",       "-3",
                               "100%",  "+1",         "170,164,161", "19:58", "14/12/2026", "1-0",
                               "3.25",  "1234567890", "99.99-88.88", "/",    "10/0",        "1.11.1.1"};
    TKsmGridView view;
    for (const QFont& font : TestFonts(view)) {
        SCOPED_TRACE(font.key().toStdString());
        QStyleOptionViewItem option = CellOption(view, font);
        ksm::TFigureWidths widths;
        option.text = QStringLiteral("12");
        for (int i = 1; i < ksm::TFigureWidths::kAskedBeforeCheck; ++i)
            EXPECT_FALSE(widths.Size(option)) << "a short list is measured by the style";
        int fromFigures = 0;
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            option.text = text;
            const std::optional<QSize> size = widths.Size(option);
            if (!size) continue;
            ++fromFigures;
            EXPECT_EQ(*size, view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view));
        }
        EXPECT_GE(fromFigures, 10) << "digits, points and commas add up in the test fonts";
        option.text = QStringLiteral("1");
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        EXPECT_FALSE(widths.Size(option)) << "a check box is the style's to measure";
    }
    EXPECT_TRUE(ksm::IsFigureText(QStringLiteral("14/12/2026")));
    for (const QString& other : {QString(), QStringLiteral("1 0"), QStringLiteral("1e5"), QStringLiteral("\u0661")})
        EXPECT_FALSE(ksm::IsFigureText(other)) << other.toStdString();
}

// Texts of words are sized from their words once enough cells were checked
// against the style: each size is the one the style gives the same cell, in
// the view's font, in bold and at twice its size. Texts with a space at an
// end, of another script, on two lines or with a character the font lacks
// are left to the style, and so is every text once a check failed.
TEST(TextWidths, EveryTextOfWordsMeasuresAsTheStyleMeasuresIt) {
    const QStringList texts = {"Avery Tyler v Wally Towers", "L'Estrange, Yves", "To. Ta, Te; Ty: Yo",
                               "office finals",              "Tóth Zoë",         "AVAV",
                               "x  y",                       "Müller v Jörg",    "1-0 Sets"};
    const QStringList others = {"trailing ", " leading", "سلام عليكم", QStringLiteral("two lines"),
                                "tab	here", QStringLiteral("Őrs"), QString()};
    TKsmGridView view;
    const auto styleSize = [&view](QStyleOptionViewItem option, const QString& text) {
        option.text = text;
        return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
    };
    for (const QFont& font : TestFonts(view)) {
        SCOPED_TRACE(font.key().toStdString());
        const QStyleOptionViewItem option = CellOption(view, font);
        ksm::TTextWidths widths;
        for (int i = 0; i < ksm::TTextWidths::kChecks; ++i) {
            const QString text = texts[i % texts.size()];
            EXPECT_FALSE(widths.KnownSize(option, text)) << "checked against the style first";
            widths.Measured(option, text, styleSize(option, text));
        }
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            const std::optional<QSize> size = widths.KnownSize(option, text);
            ASSERT_TRUE(size) << "Latin words add up in the test fonts";
            EXPECT_EQ(*size, styleSize(option, text));
        }
        for (const QString& text : others) EXPECT_FALSE(widths.KnownSize(option, text)) << text.toStdString();
        QStyleOptionViewItem checked = option;
        checked.features |= QStyleOptionViewItem::HasCheckIndicator;
        EXPECT_FALSE(widths.KnownSize(checked, texts[0])) << "a check box is the style's to measure";
    }
    const QStyleOptionViewItem option = CellOption(view, view.font());
    ksm::TTextWidths widths;
    widths.Measured(option, texts[0], styleSize(option, texts[0]));
    widths.Measured(option, texts[1], styleSize(option, texts[1]) + QSize(1, 0));
    for (int i = 0; i < 2 * ksm::TTextWidths::kChecks; ++i)
        widths.Measured(option, texts[0], styleSize(option, texts[0]));
    EXPECT_FALSE(widths.KnownSize(option, texts[0])) << "a failed check leaves every text to the style";
}

// Button cells repeat down a list: those of the same caption and size share
// one measure, and a wider caption or a larger given size still widens the
// column (each column as wide as its widest cell measured alone).
TEST_F(GridViewTest, RepeatedButtonCellsFitAsEachMeasuredAlone) {
    model.Reset(2);
    model.SetHeaders({QString(), QString()});
    for (int i = 0; i < 40; ++i) {
        model.AppendRow({QVariant(), QStringLiteral("Row %1").arg(i)});
        model.AddButton(i, 0, QStringLiteral("+"), QSize(16, 16));
    }
    model.AddButton(31, 0, QStringLiteral("Details…"), QSize(16, 16));
    model.AddButton(7, 1, QStringLiteral("+"), QSize(90, 16));
    view.SyncColumns();
    view.AutoSizeColumns(0);
    ExpectColumnsFitTheirCells();
    EXPECT_GE(view.columnWidth(1), 90);
}

// A long list of figures fitted through the advances and of match titles,
// names paired again and again, fitted through their words: every column
// as wide as its widest cell measured alone by the style.
TEST_F(GridViewTest, LongColumnsOfFiguresAndTitlesFitTheirWidestCellsAsMeasuredAlone) {
    model.Reset(5);
    model.SetHeaders({QString(), QString(), QString(), QString(), QString()});
    const QStringList names = {"Avery Tyler", "Wally Towers", "Tóth Zoë",
                               "L'Estrange",  "Jo Yates",     "Ann Vance"};
    for (int i = 0; i < 300; ++i)
        model.AppendRow({QString::number(i * 7.31, 'f', 2), QString::number(i * 997 % 100000),
                         QStringLiteral("%1/%2").arg(i % 28 + 1).arg(i % 12 + 1),
                         names[i % names.size()] + QStringLiteral(" v ") + names[(i * 7 + 1) % names.size()],
                         QStringLiteral("Round %1 of %2").arg(i % 9 + 1).arg(i % 5 + 9)});
    model.SetCell(17, 0, QStringLiteral("1111.11"));
    model.SetCell(29, 1, QStringLiteral("-4444444"));
    model.SetCell(250, 3, QStringLiteral("WAVY AVAVA Wanderers v Tyler Towers Town"));
    model.SetCell(251, 4, QStringLiteral("Final  "));
    view.SyncColumns();
    view.AutoSizeColumns(0);
    ExpectColumnsFitTheirCells();
}

} // namespace
