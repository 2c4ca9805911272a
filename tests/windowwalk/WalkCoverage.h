#pragma once
// Which window classes the program's sources define, so the walk can tell
// a window nobody walks from one walked: every class derived from QDialog,
// QMdiSubWindow or QMainWindow (or from such a class of the sources), and
// every form class (named "Tfrm...").

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The window classes declared in `sources` (file name -> text), sorted.
QStringList WindowClassesIn(const QMap<QString, QString>& sources);

// The texts of every header and source file below `folder`.
QMap<QString, QString> SourceTexts(const QString& folder);

// What the walk says of the classes: each class either has rows or a
// stated reason. Returns one line per class without either, per reason
// for a class the sources no longer define, and per class with both.
QStringList CoverageFaults(const QStringList& classes, const QSet<QString>& walked,
                           const QMap<QString, QString>& reasons);
