#pragma once
// Replacing the indicator library file by a library file received from the
// supplier, whole or not at all.

#include <QString>

// What became of a replacement. Unless it is Replaced, the library is as it
// was.
enum class LibraryReplacement {
    Replaced,
    NotALibrary, // the received file cannot be read, or is no whole library of this program
    InUse,       // the library is held open (a query of ours, another program on the folder)
    NotCopied,   // the copy could not be written beside the library, or not renamed over it
};

// Puts a copy of the received file in place of the library. The copy is
// written beside the library, proven to open with the password and to hold
// every table and column of the library's schema, and only then renamed over
// the library, after every connection of this program to the library was
// closed.
LibraryReplacement replaceLibraryFile(const QString &received, const QString &library,
                                      const QString &password);
