#pragma once
// Replacing the indicator library file by a library file received from the
// supplier, whole or not at all.

#include <QString>

// Puts a copy of the received file in place of the library. The copy is
// written beside the library, proven to open with the password and to hold
// every table and column of the library's schema, and only then renamed over
// the library, after every connection of this program to the library was
// closed. False when nothing
// was replaced: the received file is unreadable, no library of this program,
// or a step failed; the library is then as it was.
bool replaceLibraryFile(const QString &received, const QString &library, const QString &password);
