// The "Pages" dialog: typed into its real edits, as the desktop print
// services show it, and the scripted form of the same request.
#include "support/TestEnv.h"

#include "controls/NumEdit.h"
#include "data/ui/KsmUtilUi.h"
#include "platform/KsmPrintServices.h"
#include "reports/ui/KsmReportPrintServices.h"
#include "reports/ui/drtPages.h"
#include "support/KsmDialogScript.h"

#include <QPushButton>
#include <QTest>

namespace {

// Replaces the edit's text by typing `text` (each key pressed and released).
void Type(TNumEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class PagesTest : public KsmTestBase {
protected:
    // Runs the next dialog with `drive` and closes it by its "Ok" button.
    void onDialog(std::function<void(TfrmPages&)> drive) {
        AnswerEveryDialog<TfrmPages>(prompts(), [drive](TfrmPages& d) {
            drive(d);
            d.cmdSave->click();
            return d.result();
        });
    }
};

} // namespace

TEST_F(PagesTest, OpensOnEveryPage) {
    TfrmPages d(7);
    EXPECT_EQ(d.windowTitle(), "Pages");
    EXPECT_EQ(d.numFrom->iValue(), 1);
    EXPECT_EQ(d.numTo->iValue(), 7);
    EXPECT_EQ(TKsmUtil::ControlTag(d.numTo), 7);
    EXPECT_EQ(TKsmUtil::ControlTag(d.numFrom), 1);
    EXPECT_EQ(d.cmdSave->text(), "Ok");
    EXPECT_FALSE(d.numFrom->AllowDec());
    EXPECT_FALSE(d.numTo->AllowNeg());
}

TEST_F(PagesTest, TypedValuesAreCorrectedOnEveryKey) {
    struct Case {
        const char* name;
        const char* from;  // typed into From first (nullptr: left alone)
        const char* to;    // then into To
        int wantFrom, wantTo;
    };
    const Case cases[] = {
        {"zero From becomes 1", "0", nullptr, 1, 5},
        {"To above the count becomes the count", nullptr, "9", 1, 5},
        {"two-digit To above the count", nullptr, "12", 1, 5},
        {"From above To becomes To", nullptr, nullptr, 3, 3},
        {"To below From becomes From", "4", "2", 4, 4},
        {"a range inside", "2", "4", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPages d(5);
        if (std::string(c.name) == "From above To becomes To") {
            Type(d.numTo, "3");
            Type(d.numFrom, "4");
        }
        if (c.from) Type(d.numFrom, QString::fromLatin1(c.from));
        if (c.to) Type(d.numTo, QString::fromLatin1(c.to));
        EXPECT_EQ(d.numFrom->iValue(), c.wantFrom);
        EXPECT_EQ(d.numTo->iValue(), c.wantTo);
    }
}

TEST_F(PagesTest, DesktopServicesHandBackTheDialogsRange) {
    onDialog([](TfrmPages& d) {
        EXPECT_EQ(d.numTo->iValue(), 67);
        Type(d.numFrom, "3");
        Type(d.numTo, "4");
    });
    TReportPrintServices desktop;
    ksm::PageRangeRequest r;
    r.pages = 67;
    desktop.choosePageRange(r);
    EXPECT_EQ(r.fromPage, 3);
    EXPECT_EQ(r.toPage, 4);

    // Closed without "Ok", the values shown are still the answer.
    AnswerEveryDialog<TfrmPages>(prompts(), [](TfrmPages& d) {
        Type(d.numFrom, "2");
        d.reject();
        return d.result();
    });
    desktop.choosePageRange(r);
    EXPECT_EQ(r.fromPage, 2);
    EXPECT_EQ(r.toPage, 67);

    // Text that bypassed the keys (pasted) is still kept within the pages.
    AnswerEveryDialog<TfrmPages>(prompts(), [](TfrmPages& d) {
        d.numFrom->setText("80");
        d.numTo->setText("-3");
        return int(QDialog::Accepted);
    });
    desktop.choosePageRange(r);
    EXPECT_EQ(r.fromPage, 67);
    EXPECT_EQ(r.toPage, 67);
}

TEST_F(PagesTest, ScriptedServicesGiveTheirRangeOrEveryPage) {
    ksm::ScriptedPrintServices scripted;
    ksm::PageRangeRequest r;
    r.pages = 5;
    scripted.choosePageRange(r);
    EXPECT_EQ(r.fromPage, 1);
    EXPECT_EQ(r.toPage, 5);
    scripted.answerPages(2, 9);
    scripted.choosePageRange(r);
    EXPECT_EQ(r.fromPage, 2);
    EXPECT_EQ(r.toPage, 5);
    ASSERT_EQ(scripted.pageRequests().size(), 2);
    EXPECT_EQ(scripted.pageRequests()[1].pages, 5);
}
