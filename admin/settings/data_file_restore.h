#pragma once
// Puts a backup in the place of the data file. The data file is never left
// partly written: either the previous file stays whole or the whole backup
// stands in its place.

#include "platform/database.h"

#include <QString>

// Copies backup to a temporary file beside dataFile, checks that the copy
// opens with password, holds every table, view and column of the program's
// own schema and passes SQLite's quick check, closes every connection of the
// program to dataFile and renames the copy over it. The connections open
// again at their next use. On failure dataFile is untouched, false is
// returned, error (when given) says why and cause (when given) is
// DataError::Cause::InUse when the data file is held by this program's own
// statements or by another program.
bool restoreDataFile(const QString &backup, const QString &dataFile, const QString &password,
                     QString *error = nullptr, DataError::Cause *cause = nullptr);
