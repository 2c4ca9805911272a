// The draw sheet's page range, the proposed PDF name and the PDF page sizes.
#include <gtest/gtest.h>

#include "reports/drtMatchSheets.h"
#include "reports/reports_Preview.h"

TEST(PreviewRules, DrawSheetPageRange) {
    struct Case {
        int n, groups, to, half;
    };
    // HalfGroup is half a group here, but at most 16: 64 in 4 groups gives 16 / 2 = 8, and 1024 in
    // one group is held at 16. With several sections, To exceeds their number: 1024 / 32 = 32
    // sections give 33, and 2048 in 128 groups gives 131. A single section gives 0 or 1.
    for (const Case& c : {Case{16, 1, 0, 8}, Case{32, 1, 1, 16}, Case{32, 2, 3, 8}, Case{64, 1, 3, 16},
                          Case{64, 2, 3, 16}, Case{64, 4, 5, 8}, Case{128, 8, 9, 8}, Case{256, 8, 9, 16},
                          Case{512, 32, 33, 8}, Case{1024, 1, 33, 16}, Case{2048, 128, 131, 8}}) {
        SCOPED_TRACE(testing::Message() << c.n << " in " << c.groups);
        const TDrawSheetPreviewRange r = DrawSheetPreviewRange(c.n, c.groups);
        EXPECT_EQ(r.To, c.to);
        EXPECT_EQ(r.HalfGroup, c.half);
    }
}

TEST(PreviewRules, ProposedPdfNames) {
    EXPECT_EQ(PreviewPdfFileName(MatchSheetJobTitle("A/B v C")), "ABC.pdf");
    // Backslash, slash and tab are dropped, not replaced by another character.
    EXPECT_EQ(PreviewPdfFileName("a\\b/c\td"), "abcd.pdf");
    EXPECT_EQ(PreviewPdfFileName(RRPreviewJobTitle("Bob's Darts & Co")), "BobsDartsCo.pdf");
}

TEST(PreviewRules, PdfPageSizes) {
    EXPECT_EQ(MapPdfPageSize(QPageSize::A4), QPageSize::A4);
    EXPECT_EQ(MapPdfPageSize(QPageSize::Letter), QPageSize::Letter);
    EXPECT_EQ(MapPdfPageSize(QPageSize::EnvelopeMonarch), QPageSize::EnvelopeMonarch);
    // Sizes outside the supported set fall back to A4, whether smaller or larger than it.
    EXPECT_EQ(MapPdfPageSize(QPageSize::A6), QPageSize::A4);
    EXPECT_EQ(MapPdfPageSize(QPageSize::Tabloid), QPageSize::A4);
}
