// Modal dialogs run through the prompter: the scripted one hands each dialog
// to the test's script (which fills its controls and presses its buttons as a
// person does) or answers it as a box is answered; the desktop one runs it
// modally. Callers then read the dialog's values.

#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"
#include "support/TestEnv.h"
#include "platform/KsmPrompter.h"
#include "platform/ui/KsmDesktopPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A small dialog of the program's kind: one edit, OK and Cancel, a getter.
class NameDialog : public QDialog {
public:
    NameDialog() {
        auto* lay = new QVBoxLayout(this);
        edit = new QLineEdit(QStringLiteral("old"), this);
        lay->addWidget(edit);
        auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        ok = bb->button(QDialogButtonBox::Ok);
        cancel = bb->button(QDialogButtonBox::Cancel);
        connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
        lay->addWidget(bb);
    }
    QString Name() const { return edit->text(); }
    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// A caller as the program writes one: runs the dialog, takes its value on OK.
QString AskName() {
    NameDialog dlg;
    return ksm::prompter().runDialog(dlg) == QDialog::Accepted ? dlg.Name() : QStringLiteral("<cancelled>");
}

void TypeName(NameDialog& d, const QString& text) {
    d.edit->selectAll();
    QTest::keyClicks(d.edit, text);
}

} // namespace

class PrompterDialogTest : public KsmTestBase {};

TEST_F(PrompterDialogTest, AScriptFillsTheDialogAndItsButtonDecides) {
    // Accepted with a value typed; cancelled after typing; an unscripted one
    // cancelled untouched.
    prompts().answerDialog(AnswerDialog<NameDialog>([](NameDialog& d) {
        TypeName(d, QStringLiteral("Ann Lee"));
        drive::Click(d.ok);
    }));
    prompts().answerDialog(AnswerDialog<NameDialog>([](NameDialog& d) {
        TypeName(d, QStringLiteral("Bob"));
        drive::Click(d.cancel);
    }));
    EXPECT_EQ(AskName(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(AskName(), QStringLiteral("<cancelled>"));
    EXPECT_EQ(AskName(), QStringLiteral("<cancelled>"));
    EXPECT_EQ(prompts().dialogsRun(), 3);
    EXPECT_TRUE(prompts().records().isEmpty());  // the boxes alone
}

TEST_F(PrompterDialogTest, ABareAnswerLeavesTheControlsAsTheCallerSetThem) {
    prompts().answerDialog(QDialog::Accepted);
    prompts().answerDialog(QDialog::Rejected);
    EXPECT_EQ(AskName(), QStringLiteral("old"));
    EXPECT_EQ(AskName(), QStringLiteral("<cancelled>"));
}

TEST_F(PrompterDialogTest, AStandingAnswerTakesItsKindAndLeavesOthersToTheQueue) {
    int standing = 0;
    prompts().onDialog = EveryDialog<NameDialog>([&](NameDialog& d) {
        ++standing;
        TypeName(d, QStringLiteral("Standing"));
        drive::Click(d.ok);
    });
    prompts().answerDialog(QDialog::Accepted);
    EXPECT_EQ(AskName(), QStringLiteral("Standing"));
    QDialog other;
    EXPECT_EQ(ksm::prompter().runDialog(other), QDialog::Accepted);  // the queued answer
    EXPECT_EQ(ksm::prompter().runDialog(other), QDialog::Rejected);  // nothing left
    EXPECT_EQ(standing, 1);
}

TEST_F(PrompterDialogTest, WithoutAPrompterADialogIsCancelledUntouched) {
    auto scripted = ksm::setPrompter(nullptr);  // the quiet one
    NameDialog dlg;
    EXPECT_EQ(ksm::prompter().runDialog(dlg), QDialog::Rejected);
    EXPECT_EQ(dlg.Name(), QStringLiteral("old"));
    ksm::setPrompter(std::move(scripted));
}

TEST_F(PrompterDialogTest, TheDesktopPrompterRunsTheDialogModally) {
    ksm::DesktopPrompter desktop;
    NameDialog dlg;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == &dlg;
        TypeName(dlg, QStringLiteral("Modal"));
        dlg.ok->click();
    });
    EXPECT_EQ(desktop.runDialog(dlg), QDialog::Accepted);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(dlg.Name(), QStringLiteral("Modal"));
}

// The box that asks for a text (a match's new title, a table's title)
// opens with the text given whole in sight, from its start, all of it
// selected so that typing replaces it; OK hands it back unchanged.
TEST_F(PrompterDialogTest, TheDesktopTextBoxShowsTheTextGivenWholeFromItsStart) {
    ksm::DesktopPrompter desktop;
    for (const QString& given : {QStringLiteral("Carl Cole v Bob Baker"), QStringLiteral("World Cup 2026 - Mens"),
                                 QStringLiteral("Maximilian Schwarzenegger-Habsburg v François-Xavier Lindqvist")}) {
        SCOPED_TRACE(given.toStdString());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            seen = true;
            EXPECT_EQ(edit->text(), given);
            EXPECT_EQ(edit->selectedText(), given);
            EXPECT_EQ(edit->cursorPosition(), 0) << "the edit is scrolled to the text's end";
            EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(given) + 4)
                << "the edit is narrower than the text";
            drive::Click(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        QString value = given;
        EXPECT_TRUE(desktop.inputText(QStringLiteral("Match title"), QStringLiteral("Title"), value, 0, false));
        EXPECT_TRUE(seen);
        EXPECT_EQ(value, given);
    }
}
