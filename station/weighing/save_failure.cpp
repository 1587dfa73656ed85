/*
 * Turns the data cause of a failed save into the operator's text, and shows that text in a
 * critical message box under the error title.
 */
#include "station/weighing/save_failure.h"

#include "platform/seams.h"
#include "station/weighing/form_texts.h"

namespace weighing {

QString saveFailedText(DataError::Cause cause) {
    using namespace weighingTexts;
    switch (cause) {
    case DataError::Cause::InUse:
        return QString::fromUtf8(kSaveFailedInUse);
    case DataError::Cause::DiskFull:
        return QString::fromUtf8(kSaveFailedDiskFull);
    case DataError::Cause::NotWritable:
        return QString::fromUtf8(kSaveFailedNotWritable);
    case DataError::Cause::RowGone:
        // A deleted row gets the receipt-gone text rather than a save-failed one.
        return QString::fromUtf8(kReceiptGone);
    // Any other cause falls back to the general save-failed text.
    default:
        return QString::fromUtf8(kSaveFailed);
    }
}

void showSaveFailed(QWidget *parent, DataError::Cause cause) {
    seam::message(parent, saveFailedText(cause), QString::fromUtf8(weighingTexts::kErrorTitle),
                  seam::Icon::Critical);
}

} // namespace weighing
