#pragma once
// The backup of a data file (Database::backupTo): what it keeps beside the
// data file while it runs, and the failure of a backup that waits too long
// for another one.
//
// Beside the data file, for a backup's length: a lock, held by one backup of
// the file at a time (of this program or another one on the same folder),
// and the list of the copies under way. The copy is made beside the target
// as "<target>.part-<digits>" and renamed to the target once whole; a backup
// killed meanwhile leaves its copy, which the next backup removes.

#include "platform/database.h"

#include <QString>

namespace backup {
// The list of copies under way beside a data file.
QString copiesUnderWay(const QString &dataFile);
// The lock a backup of a data file holds for its length.
QString lockName(const QString &dataFile);
// How long a backup waits for another backup of the same data file to end
// before it gives up (BackupUnderWay).
extern int waitForOtherMs;
} // namespace backup

// Another backup of the same data file was still under way after the wait;
// nothing was written.
class BackupUnderWay : public DataError {
public:
    explicit BackupUnderWay(const QString &what) : DataError(what, Cause::InUse) {}
};
