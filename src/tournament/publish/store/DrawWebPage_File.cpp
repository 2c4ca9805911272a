#include "tournament/publish/store/DrawWebPage_File.h"

#include "platform/KsmDurable.h"

bool WriteDrawWebPage(const QString& path, const QString& html, QString* error) {
    // Every character past ASCII is a numeric reference already, so Latin-1
    // writes the text byte for byte under any declared character set.
    return ksm::WriteWholeFile(path, html.toLatin1(), error);
}
