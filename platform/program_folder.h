#pragma once
#include <QString>

// The program folder: the folder of the executable, which holds Data/,
// Reports/, Help/ and the installation settings file. Tests point it at a
// temporary folder.
namespace programFolder {
QString path();
void setPath(const QString &folder);
// A path inside the program folder, e.g. file("Data/db.mdb").
QString file(const QString &relative);
} // namespace programFolder
