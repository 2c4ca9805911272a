#pragma once
// Counts the file syncs SQLite makes: a thin file system layer over SQLite's
// own, made the default for every connection opened after it is installed
// (the program's connections included, since Qt's driver uses the same
// SQLite library). A journal's first sync also syncs its folder, as SQLite
// does for a file it has just created; that counts as a second sync.

// Installs the counting layer (once; later calls do nothing).
void InstallSyncCounter();
// Syncs counted since the program started.
long SyncCount();
