// The library tab of the indicator tool: a model typed by hand becomes a new
// row of TblIndicators, or a received library file replaces the library.
// Either way the settings window's model list is read again and the tool
// closes.

#include "admin/indicators/frm_test_indicator.h"

#include "admin/indicators/library_file.h"
#include "admin/indicators/tool_controls.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/seams.h"
#include "station/common/number_filter.h"
#include "station/shared_state.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace indicatorTool;

namespace {
const QString kTitle = QStringLiteral("توجه");
const QString kModelsByIdSource = QStringLiteral("select * from TblIndicators   order  by id");

QLineEdit *box(const QString &name, int maxLength, QWidget *parent) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    return b;
}

// A whole number of ASCII digits, at most max. The keys are filtered while
// typing, but pasted text reaches the boxes unfiltered.
bool digitsUpTo(const QString &text, int max, int *out) {
    if (text.isEmpty())
        return false;
    int v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        if (v > max)
            return false;
    }
    *out = v;
    return true;
}

bool isInside(const QObject *object, const QObject *ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}
} // namespace

namespace {
// The sentence that names the support telephone; none without one.
QString supportSentence() {
    const QString support = InstallSettings::load().supportTelephone.trimmed();
    if (support.isEmpty())
        return QString();
    // The number keeps its own left-to-right order inside the line.
    return QStringLiteral(" در صورت بروز هرگونه مشكل با شماره ") + QChar(0x2066) + support + QChar(0x2069) +
           QStringLiteral(" تماس بگيريد .");
}
} // namespace

void FrmTestIndicator::buildLibraryTab(QWidget *page) {
    Frame4 = new QGroupBox(QStringLiteral("  اضافه کردن نمايشگر جديد به نرم افزار"), page);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    place(Frame4, 150, 150, 11000, 3700);
    Label24 =
        label(QStringLiteral("Label24"),
              QStringLiteral("در صورتي كه در ليست نمايشگرهاي باسكول نرم افزار نام نمايشگر باسكول شما وجود "
                             "ندارد مطابق راهنماي دريافت داده هاي نمايشگر باسكول عمل نماييد .") +
                  supportSentence(),
              Frame4);
    Label24->setWordWrap(true);
    place(Label24, 200, 350, 10600, 900);

    struct Field {
        QLineEdit **box;
        const char *name;
        int maxLength;
        const char *caption;
        int left, width;
    };
    const Field fields[] = {
        {&Txt_indicator, "Txt_indicator", 255, "نام نمايشگر", 6200, 3200},
        {&Txt_sw, "Txt_sw", 1, "SW", 4300, 700},
        {&Txt_cn, "Txt_cn", 1, "CN", 2700, 700},
        {&Txt_sgn, "Txt_sgn", 3, "Sgn", 1100, 700},
    };
    for (const Field &f : fields) {
        auto *caption = label(QString(), QString::fromUtf8(f.caption), Frame4);
        place(caption, f.left + f.width + 100, 1500, f.left == 6200 ? 1300 : 500, 330);
        *f.box = box(QString::fromLatin1(f.name), f.maxLength, Frame4);
        place(*f.box, f.left, 1500, f.width, 330);
    }
    // Only digits and control keys reach the number boxes.
    installNumberFilter(Txt_sw);
    installNumberFilter(Txt_cn);
    installNumberFilter(Txt_sgn);
    Btn_Save = button(QStringLiteral("Btn_Save"), QStringLiteral("ذخيره"), Frame4);
    place(Btn_Save, 200, 2600, 1800, 450);

    Frame3 =
        new QGroupBox(QStringLiteral("  اضافه کردن نمايشگر جديد با استفاده از فايل دريافتي از سايت"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    place(Frame3, 150, 4000, 11000, 2900);
    Label23 =
        label(QStringLiteral("Label23"),
              QStringLiteral("جهت اضافه نمودن نمايشگرهاي جديد اضافه شده به نرم افزار به سايت فروشگاه مراجعه "
                             "نموده و فايل مربوطه را دانلود کنيد و از اين قسمت به نرم افزار اضافه نماييد"),
              Frame3);
    Label23->setWordWrap(true);
    place(Label23, 200, 350, 10600, 900);
    Btn_AddFileIndicator = button(QStringLiteral("Btn_AddFileIndicator"),
                                  QStringLiteral("فايل را از اين قسمت به نرم افزار اضافه نماييد"), Frame3);
    place(Btn_AddFileIndicator, 3500, 1600, 4000, 500);

    connect(Btn_Save, &QPushButton::clicked, this, &FrmTestIndicator::onSaveModel);
    connect(Btn_AddFileIndicator, &QPushButton::clicked, this, &FrmTestIndicator::onReplaceLibrary);
}

void FrmTestIndicator::onSaveModel() {
    if (Txt_indicator->text().isEmpty() || Txt_sw->text().isEmpty() || Txt_cn->text().isEmpty() ||
        Txt_sgn->text().isEmpty()) {
        seam::message(this, QStringLiteral("تمامي باکس ها را کامل کنيد"), kTitle, seam::Icon::Information);
        return;
    }
    // A position and a count of one digit, a delimiter code of one byte.
    int startWeight = 0, countNum = 0, sign = 0;
    if (!digitsUpTo(Txt_sw->text(), 9, &startWeight) || !digitsUpTo(Txt_cn->text(), 9, &countNum) ||
        !digitsUpTo(Txt_sgn->text(), 255, &sign)) {
        seam::message(this, QStringLiteral("SW و CN بايد يك رقم و Sgn عددي از 0 تا 255 باشد"), kTitle,
                      seam::Icon::Information);
        return;
    }

    Recordset &rs = Adodc3->recordset();
    try {
        rs.addNew();
        rs.setField(QStringLiteral("FarsiIndicator"), Txt_indicator->text());
        rs.setField(QStringLiteral("CountByte"), AddedCountByte);
        rs.setField(QStringLiteral("StartWeight"), startWeight);
        rs.setField(QStringLiteral("CountNum"), countNum);
        rs.setField(QStringLiteral("Sign"), sign);
        rs.update();
    } catch (const DataError &) {
        // Nothing half-written stays behind; the window stays open.
        if (rs.editing())
            rs.cancelUpdate();
        seam::message(this, QStringLiteral("نمايشگر جديد ذخيره نشد"), errorTitle(), seam::Icon::Critical);
        return;
    }
    try {
        Adodc3->refresh();
    } catch (const DataError &) {
    }
    refreshSettingsModelList();
    seam::message(this, QStringLiteral("نمايشگر جديد با موفقيت اضافه شد"), kTitle, seam::Icon::Information);
    close();
}

void FrmTestIndicator::onReplaceLibrary() {
    const QString name = seam::openFileName(
        this, QString(), QStringLiteral("Microsoft Access DataBase .MDB (*.MDB *.mdb *.MdbBID)"));
    if (name.isEmpty())
        return;
    if (!seam::ask(
            this,
            QStringLiteral("باز کردن پشتيبان باعث حذف اطلاعات قبلي خواهد شد . آيا اطلاعات جايگزين گردد؟"),
            QStringLiteral("اخطار"), seam::Icon::Exclamation)) {
        close();
        return;
    }
    QString password = parseConnectionString(shared().IndicatorConnStr).password;
    if (shared().IndicatorConnStr.isEmpty())
        password = InstallSettings::load().databasePassword;
    // A refused replacement leaves the library as it was; the operator is
    // told why, in the words the restore of the data file uses, and the tool
    // ends as after a replacement.
    QString refused;
    switch (replaceLibraryFile(name, libraryFile(), password)) {
    case LibraryReplacement::Replaced:
        break;
    case LibraryReplacement::NotALibrary:
        refused = QStringLiteral("فايل انتخاب شده يک فايل پشتيبان معتبر نيست . اطلاعات قبلي تغيير نکرد");
        break;
    case LibraryReplacement::InUse:
        refused = QStringLiteral(
            "بانک اطلاعات در حال استفاده است . اطلاعات قبلي تغيير نکرد . لطفا دوباره سعي کنيد");
        break;
    case LibraryReplacement::NotCopied:
        refused = QStringLiteral("فايل انتخاب شده در پوشه بانک اطلاعات کپي نشد . اطلاعات قبلي تغيير نکرد");
        break;
    }
    if (!refused.isEmpty())
        seam::message(this, refused, QStringLiteral("خطا"), seam::Icon::Critical);
    refreshSettingsModelList();
    close();
}

void FrmTestIndicator::refreshSettingsModelList() {
    if (!m_settingsWindow)
        return;
    // The settings window's model source and list, found by name; this
    // window's own controls lie inside the settings window too.
    for (DataControl *models : m_settingsWindow->findChildren<DataControl *>(QStringLiteral("Adodc4"))) {
        if (isInside(models, this))
            continue;
        models->setRecordSource(kModelsByIdSource);
        try {
            models->refresh();
        } catch (const DataError &) {
        }
        break;
    }
    for (DataCombo *list : m_settingsWindow->findChildren<DataCombo *>(QStringLiteral("DataCombo1"))) {
        if (isInside(list, this))
            continue;
        try {
            list->refresh();
        } catch (const DataError &) {
            // As with its source above: the list keeps the rows it showed.
        }
        break;
    }
}
