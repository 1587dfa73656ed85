#pragma once
// The data layer's own opening of a file with the engine, shared by the
// connections and the backup (which writes its copy through one).

#include <QString>

struct sqlite3;

// Opens a file and keys it for pages of one size; the first read proves the
// password and the page size. Returns nullptr with the reason, and the
// engine's result code when it has one, when the file does not open that way.
sqlite3 *keyedHandle(const QString &file, const QString &password, int flags, int pageSize, QString *why,
                     int *code = nullptr);
