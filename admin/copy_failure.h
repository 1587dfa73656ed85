#pragma once
// What the operator is told when a copy to a file of their choosing (a
// backup, a capture or library file) fails: a file of that name that exists
// already, or the reason the new file could not be written.

#include "platform/database.h"

#include <QString>

class QWidget;

namespace copyFailure {

// The warning of an existing file of that name.
QString existsText();
// The warning of a backup refused while another backup of the same data
// file (by this program or another one on the folder) is still under way.
QString backupUnderWayText();
// The warning of a file that could not be written, with its cause.
QString notWrittenText(DataError::Cause cause);
// Shows the fitting warning for a copy to target that failed with cause.
void show(QWidget *parent, const QString &target, DataError::Cause cause);

} // namespace copyFailure
