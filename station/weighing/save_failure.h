#pragma once
// What a weighing form of either edition tells the operator when a save
// stored nothing for a data reason: that the receipt was not stored, and why
// (the data file held by another program, a full disk, a receipt deleted
// meanwhile at another station, or a failing link to the data file).

#include "platform/database.h"

#include <QString>

class QWidget;

namespace weighing {

QString saveFailedText(DataError::Cause cause);
// Shows saveFailedText with the error title and icon.
void showSaveFailed(QWidget *parent, DataError::Cause cause);

} // namespace weighing
