#pragma once
#include <QString>
#include <QStringList>

namespace ksm {

// The program folder, with a trailing "/": KSM_HOME when set; else the
// executable's folder when it is writable; else the per-user data folder.
// Created when missing.
QString programDir();
// Folders where read-only assets (sounds, pictures) are looked up, in order:
// the program folder, the executable's folder, its ../share/kestrum.
QStringList assetDirs();
// Finds an asset by relative path in assetDirs(); empty when not found.
QString findAsset(const QString& relativePath);
// The user's Templates folder from XDG_TEMPLATES_DIR (environment, or
// user-dirs.dirs under XDG_CONFIG_HOME); empty when not set, and when set to
// the home folder itself (how the user-folders tool switches one off).
QString templatesDir();
// Makes the folder `path` with the folders above it that are missing; true
// when it is there. Otherwise `why` says in words what stands in the way
// (a file where a folder should be, a folder nobody may write in, a full
// disk), naming the folder it could not make.
bool makeFolder(const QString& path, QString* why = nullptr);

} // namespace ksm
