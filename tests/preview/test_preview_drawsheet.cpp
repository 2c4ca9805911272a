// The draw-sheet preview: which draws ask for their pages first, the range
// the "Pages" dialog answers, and the pages that follow from it.
#include "PreviewFixture.h"

#include "platform/KsmPrintServices.h"
#include "tournament/knockout/DrawSheet_Model.h"

namespace {

class PreviewDrawSheet : public PreviewTest {
protected:
    // Borrowed from the installed print services, not owned; it records page requests and gives
    // the answers queued beforehand.
    ksm::ScriptedPrintServices* printer = nullptr;
    void SetUp() override {
        PreviewTest::SetUp();
        printer = &ksm::installScriptedPrintServices();
    }
    void TearDown() override {
        ksm::setPrintServices(nullptr);
        PreviewTest::TearDown();
    }
    static std::unique_ptr<TDrawSheetModel> Sheet(int places, int groups) {
        auto sheet = std::make_unique<TDrawSheetModel>();
        // Doubles 8 until it covers places: 8 gives 0, 16 gives 1, 32 gives 2 and 64 gives 3. A
        // size in between takes the next larger draw.
        int t = 0;
        while ((8 << t) < places) ++t;
        sheet->Bracket().SetDrawType(static_cast<TDrawType>(t));
        sheet->Bracket().SetGroups(groups);
        sheet->SetTitle(QStringLiteral("Open"));
        sheet->SetDescription(QStringLiteral("Main"));
        return sheet;
    }
};

} // namespace

TEST_F(PreviewDrawSheet, LargeDrawsAskForTheirPagesAndShowTheRangeChosen) {
    struct Case {
        int places, groups;
        bool finals;
        int offered;  // the highest page the dialog offers; 0: no dialog
        int from, to; // the answer
        int pages;    // pages previewed
    };
    // The pages previewed are to - from + 1, so the answer 2 to 4 gives 3. A case without a dialog
    // shows one page.
    const Case cases[] = {
        {8, 1, false, 0, 0, 0, 1},
        {16, 1, false, 0, 0, 0, 1},
        {64, 2, false, 3, 1, 3, 3},
        {64, 2, false, 3, 3, 3, 1},
        {64, 4, false, 5, 2, 4, 3},
        {32, 1, true, 0, 0, 0, 1},  // the finals sheet never asks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.places << " in " << c.groups << (c.finals ? " finals" : ""));
        // The requests pile up over the loop, so each case compares with the count before its own
        // call.
        const qsizetype before = printer->pageRequests().size();
        // The answer has to wait in the queue before the preview call that asks for it. Cases
        // without a dialog queue nothing, so no answer is left over for the next one.
        if (c.offered) printer->answerPages(c.from, c.to);
        auto sheet = Sheet(c.places, c.groups);
        form->PreviewDrawSheet(*sheet, false, false, 10, c.groups, false, c.finals, QStringLiteral("Open"));
        if (c.offered) {
            ASSERT_EQ(printer->pageRequests().size(), before + 1);
            EXPECT_EQ(printer->pageRequests().last().pages, c.offered);
        } else {
            EXPECT_EQ(printer->pageRequests().size(), before);
        }
        EXPECT_EQ(form->prtPre->PageCount(), c.pages);
        // Counted within the preview: the range 3 to 3 also opens at page 1.
        EXPECT_EQ(form->prtPre->CurrentPage(), 1);
        EXPECT_EQ(form->prtPre->Pages().Title, QStringLiteral("Open"));
    }
}
