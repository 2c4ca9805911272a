#pragma once
// Writes the draw's web page to disk whole: a page that cannot be written
// leaves the file that was there as it was.

#include <QString>

// The page text (plain ASCII: DrawWebPageHtml) into `path`; false with the
// reason in `error` when it could not be written.
bool WriteDrawWebPage(const QString& path, const QString& html, QString* error = nullptr);
