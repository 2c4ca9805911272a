/*
 * Checks the file dialog, the filter text conversion, the picture loading and the version text
 * against expected values. The dialog tests work through prompts(): a test may queue a file as the
 * answer, Execute takes it, and the recorded request shows what the dialog was given. With no
 * answer queued, Execute returns false as if cancelled. The picture tests load the same resources
 * by different routes and spellings and compare the results with each other or with the source
 * files.
 */
#include "data/objects/drtObjects_Services.h"
#include "data/db/drtUtils.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

// The empty class gives the dialog tests a suite name of their own on top of the shared set-up.
class DialogTest : public KsmTestBase {};

TEST_F(DialogTest, EachFileTypeShowsItsFilter) {
    struct Case {
        int type;
        const char* filter;
        const char* suffix;
    } cases[] = {
        {0, "Comma separated files (*.csv);;All files (*)", "csv"},
        {1, "Kestrum database (*.ksm);;All files (*)", "ksm"},
        {2, "Text file (*.txt);;All files (*)", "txt"},
        {3, "BDO Super League database (*.sld);;All files (*)", "sld"},
        {4, "XML file (*.xml);;All files (*)", "xml"},
        {5, "PDF Files (*.pdf);;All files (*)", "pdf"},
        {6, "All (*.gif *.jpg *.bmp);;GIF Image (*.gif);;JPEG Image File (*.jpg);;Bitmaps (*.bmp)", ""},
    };
    for (const Case& c : cases) {
        // Each round needs an empty record list: without this the second type would find two
        // records, and first() would still show the request of type 0.
        prompts().clear();
        TKsmDialog dlg(c.type);
        dlg.SetTitle(QStringLiteral("Open background picture"));
        // With no answer queued the result is false, but the request has been recorded by then and
        // can be checked.
        EXPECT_FALSE(dlg.Execute());
        ASSERT_EQ(prompts().records().size(), 1);
        const ksm::FileDialogRequest& r = prompts().records().first().file;
        EXPECT_EQ(r.kind, ksm::FileDialogKind::Open);
        EXPECT_EQ(r.caption, QStringLiteral("Open background picture"));
        EXPECT_EQ(r.directory, ProgramDir());
        EXPECT_EQ(r.filter, QString::fromLatin1(c.filter)) << "type " << c.type;
        EXPECT_EQ(r.defaultSuffix, QString::fromLatin1(c.suffix)) << "type " << c.type;
        // the save dialog is prepared like the open one
        EXPECT_EQ(dlg.SaveDialog().Filter, dlg.OpenDialog().Filter);
        EXPECT_EQ(dlg.SaveDialog().DefaultExt, dlg.OpenDialog().DefaultExt);
    }
}

TEST_F(DialogTest, ChosenFileAndFolderAreKeptUntilTheNextConfirmedChoice) {
    TKsmDialog dlg(TKsmDialog::ftPicture);
    EXPECT_TRUE(dlg.FileName().isEmpty());
    EXPECT_EQ(dlg.FolderName(), ProgramDir());

    // The folder has to exist before the picture can be created in it, since QFile does not make
    // missing folders.
    QDir().mkpath(tempPath(QStringLiteral("Pics")));
    const QString picture = tempPath(QStringLiteral("Pics/bg.jpg"));
    // The temporary QFile closes at the end of the statement and leaves an empty file. It must
    // exist, because Execute refuses a missing one.
    QFile(picture).open(QIODevice::WriteOnly);
    prompts().answerFile(picture);
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), picture);
    // The folder name keeps its closing slash: choosing Pics/bg.jpg gives Pics/.
    EXPECT_EQ(dlg.FolderName(), tempPath(QStringLiteral("Pics/")));

    // The first Execute used up the queued answer, so this one has none and must leave both names
    // as they were.
    EXPECT_FALSE(dlg.Execute()); // cancelled
    EXPECT_EQ(dlg.FileName(), picture);
    EXPECT_EQ(dlg.FolderName(), tempPath(QStringLiteral("Pics/")));
}

TEST_F(DialogTest, OpenDialogWantsAnExistingFile) {
    TKsmDialog dlg(TKsmDialog::ftCsv);
    // This path is never created, so the answer is rejected and the name and folder keep their
    // starting values.
    prompts().answerFile(tempPath(QStringLiteral("missing.csv")));
    EXPECT_FALSE(dlg.Execute());
    EXPECT_TRUE(dlg.FileName().isEmpty());
    EXPECT_EQ(dlg.FolderName(), ProgramDir());
}

TEST(DialogFilter, PairsBecomeTheDialogsFilterText) {
    // The input alternates label and pattern, split by |. Patterns inside a label's brackets are
    // parted by spaces instead of semicolons, and *.* becomes *. A label without brackets gets its
    // pattern added, so Scores|*.sce gives "Scores (*.sce)". A pair without a label shows the bare
    // pattern, and one without a pattern is dropped.
    struct Case {
        const char* pairs;
        const char* want;
    } cases[] = {
        {"Kestrum DB (*.ksm)|*.ksm|ZIP compressed ksm file (*.zip)|*.zip",
         "Kestrum DB (*.ksm);;ZIP compressed ksm file (*.zip)"},
        {"Html files (*.html;*.htm)|*.html;*.htm|Zip files (*.zip)|*.zip|Any file (*.*)|*.*",
         "Html files (*.html *.htm);;Zip files (*.zip);;Any file (*)"},
        {"Scores|*.sce", "Scores (*.sce)"},
        {"|*.csv", "*.csv"},
        {"Nothing|", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsmDialogFilter(QString::fromLatin1(c.pairs)), QString::fromLatin1(c.want)) << c.pairs;
}

TEST(Pictures, ResourcesAreFoundWithoutRegardToCase) {
    const QImage logo = TKsmJPEGBitmap::LoadJpeg(QStringLiteral("ksmlogojpg"));
    // The later checks compare against this image; if it were null, two failed loads would have
    // equal sizes and pass.
    ASSERT_FALSE(logo.isNull());
    for (const char* name : {"KSMLOGOJPG", "KsmLogoJpg"})
        EXPECT_EQ(TKsmJPEGBitmap::LoadJpeg(QString::fromLatin1(name)).size(), logo.size()) << name;
    EXPECT_TRUE(TKsmJPEGBitmap::LoadJpeg(QStringLiteral("nosuchpicture")).isNull());
    // a bitmap is no JPEG resource
    EXPECT_TRUE(TKsmJPEGBitmap::LoadJpeg(QStringLiteral("WATERMARK")).isNull());

    QImage bitmap;
    ASSERT_TRUE(TKsmJPEGBitmap::LoadBitmap(QStringLiteral("ksmlogojpg"), bitmap));
    EXPECT_EQ(bitmap.size(), logo.size());
    // Equal sizes alone would also fit a blank image, so the centre pixel is compared as well.
    EXPECT_EQ(bitmap.pixel(logo.width() / 2, logo.height() / 2),
              logo.pixel(logo.width() / 2, logo.height() / 2));

    // The odd 3 by 3 size shows that a failed load does not replace the caller's image.
    QImage untouched(3, 3, QImage::Format_RGB32);
    untouched.fill(Qt::red);
    EXPECT_FALSE(TKsmJPEGBitmap::LoadBitmap(QStringLiteral("nosuchpicture"), untouched));
    EXPECT_EQ(untouched.size(), QSize(3, 3));
}

// The pictures of a start are built in already decoded: each shows, pixel
// for pixel, what its file holds, and a change made to the image shown
// stays in that image.
TEST(Pictures, TheBuiltInPicturesAreTheirFiles) {
    for (const auto& [name, file] : {std::pair{"KSMLOGOJPG", "ksmlogo.jpg"}, std::pair{"KSMSPLASHJPG", "ksmsplash.jpg"}}) {
        SCOPED_TRACE(name);
        // QImage equality also compares the pixel format, so the file is brought to RGB32 before
        // the comparison.
        const QImage source = QImage(QStringLiteral(KSM_PICTURES_DIR "/") + QLatin1String(file)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(source.isNull());
        QImage shown = KsmResourceImage(QStringLiteral("JPEG"), QLatin1String(name));
        EXPECT_EQ(shown, source);
        // Writing a pixel must detach this copy from the built-in data; otherwise the second load
        // below would show the changed corner.
        shown.setPixel(0, 0, qRgb(1, 2, 3));
        EXPECT_EQ(KsmResourceImage(QStringLiteral("JPEG"), QLatin1String(name)), source);
    }
}

TEST(Pictures, EveryBitmapOfTheProgramLoads) {
    struct Case {
        const char* name;
        QSize size; // empty: any size
    } cases[] = {
        {"DART001", {32, 32}},  {"DART002", {32, 32}},  {"DART003", {32, 32}},
        {"darts001", {32, 32}}, {"DARTS002", {32, 32}}, {"DARTS003", {32, 32}},
        {"SPINU", {6, 6}},      {"spind", {6, 6}},      {"WATERMARK", {}},
    };
    for (const Case& c : cases) {
        const QImage img = KsmResourceImage(QStringLiteral("bitmap"), QString::fromLatin1(c.name));
        ASSERT_FALSE(img.isNull()) << c.name;
        // The {} given for WATERMARK is a default QSize of -1 by -1, which counts as empty, so its
        // size is not checked.
        if (!c.size.isEmpty()) {
            EXPECT_EQ(img.size(), c.size) << c.name;
        }
    }
    // the spin glyphs: black arrows on white
    const QImage up = KsmResourceImage(QStringLiteral("BITMAP"), QStringLiteral("SPINU"));
    // Building a QColor from a pixel value ignores its alpha, so only red, green and blue are
    // compared.
    EXPECT_EQ(QColor(up.pixel(2, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(up.pixel(0, 0)), QColor(Qt::white));
}

TEST(Version, WordsOfTheTwoHalves) {
    // Each 32-bit half gives its high word first, then its low word: 0x00010002 becomes 1.2 and
    // 0x00030004 becomes 3.4.
    EXPECT_EQ(TKsmVersioninfo::FormatVersion(0x00010002u, 0x00030004u), QStringLiteral("1.2.3.4"));
    // Words with the top bit set must print as unsigned: 0xFFFF is 65535, not -1, and 0x8000 is
    // 32768.
    EXPECT_EQ(TKsmVersioninfo::FormatVersion(0xFFFF8000u, 0x80000001u),
              QStringLiteral("65535.32768.32768.1"));
    EXPECT_EQ(TKsmVersioninfo::FormatVersion(0, 0), QStringLiteral("0.0.0.0"));
}

TEST(Version, ProgramVersionComesFromTheBuild) {
    const QString want = QStringLiteral("%1.%2.%3.%4")
                             .arg(KSM_VERSION_MAJOR)
                             .arg(KSM_VERSION_MINOR)
                             .arg(KSM_VERSION_PATCH)
                             .arg(KSM_VERSION_TWEAK);
    EXPECT_EQ(TKsmVersioninfo().Version(), want);
}
