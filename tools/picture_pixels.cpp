// Build-time helper of the program: decodes the pictures named on its command
// line and writes them, as 32-bit pixels ready to be shown, into one C++
// source (the table of data/objects/KsmDecodedPictures.h).
//
//   picture_pixels OUT.cpp TYPE NAME FILE [TYPE NAME FILE ...]
//
// TYPE and NAME are the picture's resource type and name ("JPEG",
// "KSMLOGOJPG"). The source is written whole or not at all.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstdio>

namespace {

int fail(const QString& why) {
    std::fprintf(stderr, "picture_pixels: %s\n", qPrintable(why));
    return 1;
}

// A C identifier or string may hold the name as it stands.
bool plainName(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || (args.size() - 1) % 3 != 0)
        return fail(QStringLiteral("usage: picture_pixels OUT.cpp TYPE NAME FILE [TYPE NAME FILE ...]"));

    QByteArray out;
    out += "// Made by tools/picture_pixels.cpp as the program builds; not to be edited.\n"
           "#include \"data/objects/KsmDecodedPictures.h\"\n\nnamespace {\n";
    QByteArray table;
    int count = 0;
    for (qsizetype i = 1; i + 2 < args.size(); i += 3, ++count) {
        const QString type = args[i], name = args[i + 1], file = args[i + 2];
        if (!plainName(type) || !plainName(name)) return fail(QStringLiteral("%1 %2 is not a plain name").arg(type, name));
        QImageReader reader(file);
        QImage image = reader.read();
        if (image.isNull()) return fail(QStringLiteral("%1: %2").arg(file, reader.errorString()));
        image = image.convertToFormat(QImage::Format_RGB32);
        // One row after another with nothing between: what the program's
        // QImage over these bytes expects of a row of width * 4 bytes.
        out += "alignas(16) const unsigned char kPixels" + QByteArray::number(count) + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            for (qsizetype x = 0; x < qsizetype(image.width()) * 4; ++x) {
                if (x % 32 == 0) out += "\n";
                out += QByteArray::number(row[x]);
                out += ',';
            }
        }
        out += "\n};\n";
        table += QStringLiteral("    {\"%1\", \"%2\", %3, %4, kPixels%5},\n")
                     .arg(type, name)
                     .arg(image.width())
                     .arg(image.height())
                     .arg(count)
                     .toLatin1();
    }
    out += "} // namespace\n\nconst KsmDecodedPicture kDecodedPictures[] = {\n" + table + "};\n";
    out += "const int kDecodedPictureCount = " + QByteArray::number(count) + ";\n";

    QSaveFile target(args[0]);
    if (!target.open(QIODevice::WriteOnly) || target.write(out) != out.size() || !target.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(args[0], target.errorString()));
    return 0;
}
