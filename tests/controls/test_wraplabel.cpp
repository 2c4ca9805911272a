// The word-wrapped label that keeps its sizes gives the sizes QLabel
// measures, for each text, font and margin it is given one after the other
// and for a new label of the same text.

#include "ControlsTestUtil.h"
#include "controls/KsmWrapLabel.h"

#include <QFont>

namespace {

struct WrapCase {
    const char* name;
    QString text;
    QFont font;
    int margin = 0;
    int indent = -1;
};

// Every size of `kept` is the one of `measured`, a QLabel set the same way.
void ExpectSameSizes(const KsmWrapLabel& kept, const QLabel& measured) {
    EXPECT_EQ(kept.sizeHint(), measured.sizeHint());
    EXPECT_EQ(kept.minimumSizeHint(), measured.minimumSizeHint());
    for (int width : {30, 90, 160, 291, 600, 2000})
        EXPECT_EQ(kept.heightForWidth(width), measured.heightForWidth(width)) << "at width " << width;
}

template <class Label>
void Apply(Label& label, const WrapCase& c) {
    label.setText(c.text);
    label.setFont(c.font);
    label.setMargin(c.margin);
    label.setIndent(c.indent);
}

} // namespace

class WrapLabelTest : public KsmTestBase {};

TEST_F(WrapLabelTest, ItsSizesAreTheLabelsForEveryTextFontAndMarginInTurn) {
    QFont serif(QStringLiteral("Serif"), 15);
    serif.setBold(true);
    const WrapCase cases[] = {
        {"lines of help", QStringLiteral("Drag and drop player into the first round of the \ndrawsheet or doubleclick on "
                                         "a player to insert \nplayer into the next available space in the drawsheet"),
         QFont()},
        {"one long line", QStringLiteral("Drag and drop the players into the grid or double click to insert at first "
                                         "available line."),
         QFont()},
        {"a larger font", QStringLiteral("Drag and drop the players into the grid or double click to insert at first "
                                         "available line."),
         serif},
        {"a margin and an indent", QStringLiteral("Drag and drop the players into the grid"), QFont(), 6, 12},
        {"one word", QStringLiteral("Players"), QFont()},
    };
    KsmWrapLabel changed(QString{});
    QLabel changedMeasured;
    changedMeasured.setWordWrap(true);
    // Twice over: the second round is answered from the sizes kept.
    for (int round = 0; round < 2; ++round)
        for (const WrapCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? " again" : ""));
            KsmWrapLabel kept(c.text);
            QLabel measured(c.text);
            measured.setWordWrap(true);
            Apply(kept, c);
            Apply(measured, c);
            ExpectSameSizes(kept, measured);
            // One label given each case in turn.
            Apply(changed, c);
            Apply(changedMeasured, c);
            ExpectSameSizes(changed, changedMeasured);
        }
}
