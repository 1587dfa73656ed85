/*
 * Builds the warning texts shown when a copy to a file the operator chose fails, and shows one of
 * them. show checks the target first: an existing file wins over the reported cause. Otherwise
 * notWrittenText picks a sentence by cause, each after the same opening sentence.
 */
#include "admin/copy_failure.h"

#include "platform/seams.h"

#include <QFileInfo>

namespace copyFailure {

QString existsText() {
    return QStringLiteral("فايل هم نامي در مسير مشخص شده شما وجود دارد لطفا نام فايل را تغيير دهيد");
}

QString backupUnderWayText() {
    return QStringLiteral("فايل در مسير مشخص شده ذخيره نشد . پشتيبان گيري ديگري از بانک اطلاعات در حال انجام "
                          "است . لطفا پس از پايان آن دوباره سعي کنيد");
}

QString notWrittenText(DataError::Cause cause) {
    const QString head = QStringLiteral("فايل در مسير مشخص شده ذخيره نشد . ");
    switch (cause) {
    case DataError::Cause::NotWritable:
        return head + QStringLiteral("اين مسير وجود ندارد يا اجازه نوشتن در آن داده نشده است . لطفا مسير "
                                     "ديگري را انتخاب کنيد");
    case DataError::Cause::DiskFull:
        return head + QStringLiteral("فضاي خالي ديسک کافي نيست . لطفا فضاي ديسک را آزاد کنيد يا مسير ديگري "
                                     "را انتخاب کنيد");
    case DataError::Cause::InUse:
        return head + QStringLiteral("بانک اطلاعات در حال استفاده است . لطفا دوباره سعي کنيد");
    // Any cause without its own case falls here, so every cause still yields a complete warning.
    default:
        return head + QStringLiteral("خطايي در نوشتن فايل رخ داده است . لطفا دوباره سعي کنيد يا مسير ديگري "
                                     "را انتخاب کنيد");
    }
}

void show(QWidget *parent, const QString &target, DataError::Cause cause) {
    // A name taken meanwhile is a name that exists, whatever the copy said.
    const QString text = QFileInfo::exists(target) ? existsText() : notWrittenText(cause);
    seam::message(parent, text, QStringLiteral("هشدار"), seam::Icon::Critical);
}

} // namespace copyFailure
