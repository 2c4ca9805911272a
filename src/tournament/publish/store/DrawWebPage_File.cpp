#include "tournament/publish/store/DrawWebPage_File.h"

#include <QSaveFile>

bool WriteDrawWebPage(const QString& path, const QString& html, QString* error) {
    QSaveFile file(path);
    // Every character past ASCII is a numeric reference already, so Latin-1
    // writes the text byte for byte under any declared character set.
    if (file.open(QIODevice::WriteOnly) && file.write(html.toLatin1()) >= 0 && file.commit()) return true;
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
}
