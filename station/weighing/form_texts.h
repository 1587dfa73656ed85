#pragma once
// The weighing form's own texts, in one place so that the form, the save
// and the tests use the very same characters (blanks included).

namespace weighingTexts {
inline constexpr const char *kTitle = "توجه";
inline constexpr const char *kErrorTitle = "خطا";
inline constexpr const char *kDataError = "خطايي در اتصال به بانك اطلاعات صورت گرفته است ";
inline constexpr const char *kUseEmptyWeight =
    "خودرو با اين شماره پلاك داراي وزن خالي ذخيره شده مي باشد آيا از وزن خالي استفاده شود؟";
inline constexpr const char *kNoSuchCode = "چنين كدي در ليست موجود نيست";
inline constexpr const char *kReplaceFirst =
    "توزين اول قبلا انجام شده است آيا ميخواهيد وزن ثبت شده را تغيير دهيد؟";
inline constexpr const char *kReplaceSecond =
    "توزين دوم قبلا انجام شده است آيا ميخواهيد وزن ثبت شده را تغيير دهيد؟";
inline constexpr const char *kNoEditRight =
    "شما دسترسي لازم جهت انجام تغييرات را نداريد . لطفا با مدير سيستم خود تماس بگيريد";
inline constexpr const char *kEmptyWeightBox = " باكس وزن ها نمي تواند خالي باشد ";
inline constexpr const char *kOneWeightRequired = " براي ثبت قبض وارد كردن يكي از وزن ها الزامي است ";
inline constexpr const char *kPrintQuestion = "اطلاعات قبض کامل شده است آيا ميخواهيد قبض چاپ شود؟";
inline constexpr const char *kSaved = "اطلاعات قبض با موفقيت ثبت شد";
// Choose the item from its list: the checks of the chosen ids, in the
// order goods, customer, driver, vehicle type, origin, destination.
inline constexpr const char *kChoose[6] = {
    " نام كالا را از ليست انتخاب كنيد ",   " نام مشتري را از ليست انتخاب كنيد ",
    " نام راننده را از ليست انتخاب كنيد ", " نوع خودرو را از ليست انتخاب كنيد ",
    " نام مبدا را از ليست انتخاب كنيد ",   " نام مقصد را از ليست انتخاب كنيد ",
};
// The same when a chosen row is gone from its table; the vehicle type's
// text has one more leading blank there.
inline constexpr const char *kChooseExisting[6] = {
    " نام كالا را از ليست انتخاب كنيد ",   " نام مشتري را از ليست انتخاب كنيد ",
    " نام راننده را از ليست انتخاب كنيد ", "  نوع خودرو را از ليست انتخاب كنيد ",
    " نام مبدا را از ليست انتخاب كنيد ",   " نام مقصد را از ليست انتخاب كنيد ",
};
// Texts of this form's own refusals.
inline constexpr const char *kPlateAndPicks =
    "شماره پلاك بايد هفت رقم باشد و رقم اول آن صفر نباشد . نام كالا و نام مشتري را از ليست انتخاب كنيد";
inline constexpr const char *kWeightNotNumber =
    "وزن ثبت شده در باكس وزن ها عدد نيست . لطفا وزن را دوباره از باسكول بخوانيد";
inline constexpr const char *kSaveFailed =
    "خطايي در اتصال به بانك اطلاعات صورت گرفته است . قبض ثبت نشد ، لطفا دوباره سعي كنيد";
// A save that stored nothing, by its cause.
inline constexpr const char *kSaveFailedInUse =
    "بانك اطلاعات در اختيار برنامه ديگري است . قبض ثبت نشد ، لطفا دوباره سعي كنيد";
inline constexpr const char *kSaveFailedDiskFull =
    "فضاي خالي ديسك كافي نيست . قبض ثبت نشد ، لطفا فضاي ديسك را آزاد كنيد و دوباره سعي كنيد";
inline constexpr const char *kSaveFailedNotWritable =
    "اجازه نوشتن در بانك اطلاعات داده نشده است . قبض ثبت نشد ، لطفا با مدير سيستم خود تماس بگيريد";
inline constexpr const char *kReceiptGone =
    "اين قبض ديگر در بانك اطلاعات وجود ندارد و ممكن است از ايستگاه ديگري حذف شده باشد . تغييرات ثبت نشد";
inline constexpr const char *kLookupFailed =
    "قبض اين پلاك از بانك اطلاعات خوانده نشد و قبض ثبت نشد . لطفا شماره پلاك را دوباره وارد كنيد";
} // namespace weighingTexts
