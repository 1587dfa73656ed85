#include "station/main_window/frm_main.h"

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/common/number_display.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/common/shamsi.h"
#include "station/main_window/live_weight.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"
#include "station/window_registry.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("توجه");

struct BaseColumn {
    const char *caption;
    const char *field;
    const char *format;
    int width;  // twips at a window width of 15480
};
const BaseColumn kColumns[] = {
    {"سريال", "ID", "", 1410},
    {"تاريخ", "StrTarikh", "", 1275},
    {"پلاك", "pelak", "#,##0", 1400},
    {"مشتري", "MoshtariName", "", 3825},
    {"كالا", "KalaName", "", 3700},
    {"توزين اول", "Firstw", "#,##0", 1020},
    {"توزين دوم", "Secendw", "#,##0", 1050},
    {"خالص", "NetW", "#,##0", 1125},
};
// Edition 1 shows the 5-digit plate number itself, in a narrower column.
const BaseColumn kColumnsEdition1[] = {
    {"سريال", "ID", "", 1410},
    {"تاريخ", "StrTarikh", "", 1275},
    {"پلاك", "Khodroid", "#,##0", 900},
    {"مشتري", "MoshtariName", "", 3825},
    {"كالا", "KalaName", "", 3840},
    {"توزين اول", "Firstw", "#,##0", 1020},
    {"توزين دوم", "Secendw", "#,##0", 1050},
    {"خالص", "NetW", "#,##0", 1125},
};

bool edition1() { return shared().Edition == 1; }

const BaseColumn *baseColumns() { return edition1() ? kColumnsEdition1 : kColumns; }

// A search condition "<field>=<number>" from the leading number of a typed
// or pasted text. Only a written-out number ever reaches the query: a number
// too large to write (pasted text such as "1E999") matches no receipt, so it
// becomes 0, which no key, plate or master-data id has.
QString numberCondition(const char *field, const QString &text)
{
    double n = 0;
    if (!ReadNumberChecked(text, &n))
        n = 0;
    return QLatin1String(field) + QLatin1Char('=') + PlainNumberText(n);
}

using twips::place;

// The side of a toolbar button's picture, in pixels; the button is 1150
// twips (about 77 pixels) square.
constexpr int kToolPicture = 56;

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *button(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// The data file could not be read: the operator is sent to it, not to the
// cables.
void reportDataFileFault(QWidget *parent) {
    seam::message(parent, QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است "), QStringLiteral("خطا"),
                  seam::Icon::Critical);
}
} // namespace

QString FrmMain::fullListSource() { return QStringLiteral("select * from QrMain  order  by  id desc"); }

FrmMain::FrmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(shared().Edition == 1 ? QStringLiteral("نرم افزار باسکول تلوار V1")
                                         : QStringLiteral("نرم افزار باسكول تلوار V3"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setLayoutDirection(Qt::RightToLeft);
    buildControls();
    m_link = new LiveWeightLink([this](const QString &caption) { Btn_Weight->setText(caption); }, this);
    // A moment after the window first shows: its first screen is painted and
    // the operator is still looking at it.
    m_searchListsTimer = new QTimer(this);
    m_searchListsTimer->setObjectName(QStringLiteral("Timer_SearchLists"));
    m_searchListsTimer->setSingleShot(true);
    m_searchListsTimer->setInterval(300);
    connect(m_searchListsTimer, &QTimer::timeout, this, &FrmMain::readSearchLists);
    for (DataCombo *list : {DtaC_Moshtari, DtaC_Kala}) {
        list->installEventFilter(this);
        if (list->lineEdit())
            list->lineEdit()->installEventFilter(this);
    }

    StationServices &s = services();
    // A save changes the receipts only; the goods and customer lists are
    // re-read when a window that may have added to them closes.
    s.refreshReceiptLists = [this] { refreshReceiptList(); };
    s.refreshMasterLists = [this] { refreshFilterLists(); };
    s.closeLiveWeightPort = [this] { m_link->close(); };
    s.liveWeightText = [this] { return Btn_Weight->text(); };

    load();
}

FrmMain::~FrmMain()
{
    StationServices &s = services();
    s.refreshReceiptLists = nullptr;
    s.refreshMasterLists = nullptr;
    s.closeLiveWeightPort = nullptr;
    s.liveWeightText = nullptr;
}

void FrmMain::buildControls()
{
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);
    Adodc4 = new DataControl(QStringLiteral("Adodc4"), this);
    Adodc5 = new DataControl(QStringLiteral("Adodc5"), this);

    Menu_Panel = new QFrame(this);
    Menu_Panel->setObjectName(QStringLiteral("Menu_Panel"));
    Menu_Panel->setFrameShape(QFrame::StyledPanel);
    place(Menu_Panel, 100, 0, 15280, 2300);

    Lbl_Weight = label(QStringLiteral("Lbl_Weight"), QStringLiteral("وزن قرار گرفته روي باسكول"), Menu_Panel);
    place(Lbl_Weight, 430, 60, 3000, 300);
    Btn_Weight = new NumberDisplay(QStringLiteral("Btn_Weight"), Menu_Panel);
    Btn_Weight->setText(QStringLiteral("123456"));
    Btn_Weight->setFont(QFont(QStringLiteral("B Titr"), 48, QFont::Bold));
    Btn_Weight->setFocusPolicy(Qt::NoFocus);
    place(Btn_Weight, 200, 380, 3400, 1450);
    Lbl_Kg = label(QStringLiteral("Lbl_Kg"), QStringLiteral("كيلوگرم"), Menu_Panel);
    place(Lbl_Kg, 1450, 1870, 1000, 300);

    struct Tool {
        QPushButton **button;
        QLabel **label;
        const char *name, *labelName, *text, *tip, *picture;
    };
    const Tool tools[] = {
        {&Btn_New, &Lbl_New, "Btn_New", "Lbl_New", "قبض جديد", "ثبت قبض جديد", "new"},
        {&Btn_Print, &Lbl_Print, "Btn_Print", "Lbl_Print", "گزارشات", "چاپ قبض انتخاب شده", "reports"},
        {&Btn_View, &Lbl_View, "Btn_View", "Lbl_View", "مشاهده قبض", "مشاهده قبض انتخاب شده", "view"},
        {&Btn_seting, &Lbl_Seting, "Btn_seting", "Lbl_Seting", "تنظيمات", "تنظيمات", "settings"},
        {&Btn_Help, &Lbl_Help, "Btn_Help", "Lbl_Help", "راهنما", "راهنماي نرم افزار", "help"},
        {&Btn_user, &Lbl_User, "Btn_user", "Lbl_User", "تغيير كاربر", "خروج و ورود کاربران", "user"},
        {&Btn_Exit, &Lbl_Exit, "Btn_Exit", "Lbl_Exit", "خروج", "خروج از برنامه", "exit"},
    };
    for (const Tool &t : tools) {
        // Picture buttons: the button shows its picture, the caption sits in
        // the label under it (and names the button for screen readers).
        *t.button = button(QLatin1String(t.name), QString(), QString::fromUtf8(t.tip), Menu_Panel);
        (*t.button)->setMinimumSize(1, 1);
        (*t.button)->setAccessibleName(QString::fromUtf8(t.text));
        (*t.button)->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(t.picture))));
        place(*t.button, 0, 200, 1150, 1150);
        (*t.button)->setIconSize(QSize(kToolPicture, kToolPicture));
        *t.label = label(QLatin1String(t.labelName), QString::fromUtf8(t.text), Menu_Panel);
        place(*t.label, 0, 1450, 1300, 350);
    }

    WidthBox = new QLineEdit(Menu_Panel);
    WidthBox->setObjectName(QStringLiteral("WidthBox"));
    WidthBox->hide();
    HeightBox = new QLineEdit(Menu_Panel);
    HeightBox->setObjectName(QStringLiteral("HeightBox"));
    HeightBox->hide();

    Tab_Main = new QTabWidget(this);
    Tab_Main->setObjectName(QStringLiteral("Tab_Main"));
    place(Tab_Main, 100, 2400, 15280, 8500);
    auto *page0 = new QWidget;
    auto *page1 = new QWidget;
    Tab_Main->addTab(page0, QStringLiteral(" صفحه اصلي برنامه "));
    Tab_Main->addTab(page1, QStringLiteral(" ليست قبض هاي ثبت شده"));

    // The picture of the home tab; a click opens the about window.
    Img_Main = new QPushButton(page0);
    Img_Main->setObjectName(QStringLiteral("Img_Main"));
    Img_Main->setFlat(true);
    Img_Main->setText(windowTitle());
    Img_Main->setFont(QFont(QStringLiteral("B Titr"), 36, QFont::Bold));
    place(Img_Main, 100, 100, 15180, 6000);

    Dtg_Main = new DataGrid(QStringLiteral("Dtg_Main"), page1);
    place(Dtg_Main, 100, 100, 15080, 4400);
    const BaseColumn *columns = baseColumns();
    for (int i = 0; i < 8; ++i)
        Dtg_Main->addColumn(QString::fromUtf8(columns[i].caption), QLatin1String(columns[i].field),
                            QLatin1String(columns[i].format));
    Dtg_Main->setDataSource(Adodc2);
    for (int i = 0; i < 8; ++i)
        Dtg_Main->setColumnWidthTwips(i, columns[i].width);
    // The columns are sized to fill the list (and grow with the window):
    // all eight stay in sight beside the vertical scroll bar.
    Dtg_Main->setColumnsWithinGrid(true);

    Frame_Search = new QGroupBox(QStringLiteral("   جستجوي قبض بر اساس پارامترهاي ثبت شده    "), page1);
    Frame_Search->setObjectName(QStringLiteral("Frame_Search"));
    place(Frame_Search, 100, 4600, 15080, 1500);

    Lbl_serial = label(QStringLiteral("Lbl_serial"), QStringLiteral("سريال"), Frame_Search);
    Txt_serial = new QLineEdit(Frame_Search);
    Txt_serial->setObjectName(QStringLiteral("Txt_serial"));
    Txt_serial->setMaxLength(7);
    Lbl_date = label(QStringLiteral("Lbl_date"), QStringLiteral("تاريخ"), Frame_Search);
    Mask_date = new QLineEdit(Frame_Search);
    Mask_date->setObjectName(QStringLiteral("Mask_date"));
    Mask_date->setLayoutDirection(Qt::LeftToRight);
    Mask_date->setInputMask(QStringLiteral("9999/99/99;_"));
    Lbl_Pelak = label(QStringLiteral("Lbl_Pelak"), QStringLiteral("پلاك"), Frame_Search);
    // Edition 1's plate is one number: no hint beside its box.
    Lbl_Pelak_t = nullptr;
    if (!edition1())
        Lbl_Pelak_t = label(QStringLiteral("Lbl_Pelak_t"), QStringLiteral("فقط اعداد پلاک "), Frame_Search);
    Txt_Pelak = new QLineEdit(Frame_Search);
    Txt_Pelak->setObjectName(QStringLiteral("Txt_Pelak"));
    Txt_Pelak->setMaxLength(edition1() ? 5 : 7);
    Lbl_moshtari = label(QStringLiteral("Lbl_moshtari"), QStringLiteral("مشتري"), Frame_Search);
    DtaC_Moshtari = new DataCombo(QStringLiteral("DtaC_Moshtari"), DataCombo::Editable, Frame_Search);
    DtaC_Moshtari->setRowSource(Adodc4);
    DtaC_Moshtari->setListField(QStringLiteral("Moshtariname"));
    DtaC_Moshtari->setBoundColumn(QStringLiteral("Moshtariid"));
    Lbl_kala = label(QStringLiteral("Lbl_kala"), QStringLiteral("كالا"), Frame_Search);
    DtaC_Kala = new DataCombo(QStringLiteral("DtaC_Kala"), DataCombo::Editable, Frame_Search);
    DtaC_Kala->setRowSource(Adodc3);
    DtaC_Kala->setListField(QStringLiteral("Kalaname"));
    DtaC_Kala->setBoundColumn(QStringLiteral("Kalaid"));
    Btn_ghabzPrint = button(QStringLiteral("Btn_ghabzPrint"), QStringLiteral("چاپ قبض"), {}, Frame_Search);
    Btn_deletrecord = button(QStringLiteral("Btn_deletrecord"), QStringLiteral("حذف قبض"), QStringLiteral("حذف قبض"),
                             Frame_Search);

    // Designed places at the base width; the layout moves them along.
    const int top = 400, boxTop = 800, h = 400;
    place(Lbl_serial, 13380, top, 700, 350);
    place(Txt_serial, 12880, boxTop, 1300, h);
    place(Lbl_date, 11880, top, 700, 350);
    place(Mask_date, 11380, boxTop, 1300, h);
    place(Lbl_Pelak, 10380, top, 700, 350);
    if (Lbl_Pelak_t)
        place(Lbl_Pelak_t, 9380, top, 1000, 350);
    place(Txt_Pelak, 9880, boxTop, 1300, h);
    place(Lbl_moshtari, 7680, top, 700, 350);
    place(DtaC_Moshtari, 5980, boxTop, 3700, h);
    place(Lbl_kala, 3830, top, 700, 350);
    place(DtaC_Kala, 1930, boxTop, 3900, h);
    place(Btn_ghabzPrint, 150, 350, 1600, 450);
    place(Btn_deletrecord, 150, 850, 1600, 450);

    installNumberFilter(Txt_serial);
    installNumberFilter(Txt_Pelak);

    connect(Txt_serial, &QLineEdit::textChanged, this, &FrmMain::onSerialChanged);
    connect(Mask_date, &QLineEdit::textChanged, this, &FrmMain::onDateChanged);
    connect(Txt_Pelak, &QLineEdit::textChanged, this, &FrmMain::onPelakChanged);
    connect(DtaC_Moshtari, &DataCombo::changed, this, &FrmMain::onMoshtariChanged);
    connect(DtaC_Kala, &DataCombo::changed, this, &FrmMain::onKalaChanged);
    connect(Tab_Main, &QTabWidget::currentChanged, this, &FrmMain::onTabChanged);
    connect(Btn_View, &QPushButton::clicked, this, &FrmMain::onView);
    connect(Btn_New, &QPushButton::clicked, this, &FrmMain::onNew);
    connect(Btn_deletrecord, &QPushButton::clicked, this, &FrmMain::onDelete);
    connect(Btn_ghabzPrint, &QPushButton::clicked, this, &FrmMain::onPrintReceipt);
    connect(Btn_user, &QPushButton::clicked, this, &FrmMain::onChangeUser);
    connect(Btn_Exit, &QPushButton::clicked, this, &FrmMain::onExit);
    auto open = [this](WindowRegistry::Opener WindowRegistry::*entry) {
        return [this, entry] {
            if (windows().*entry)
                (windows().*entry)(this);
        };
    };
    connect(Btn_Print, &QPushButton::clicked, this, open(&WindowRegistry::reports));
    connect(Btn_seting, &QPushButton::clicked, this, open(&WindowRegistry::settings));
    connect(Btn_Help, &QPushButton::clicked, this, open(&WindowRegistry::help));
    connect(Img_Main, &QPushButton::clicked, this, open(&WindowRegistry::about));
}

void FrmMain::load()
{
    const QString connStr = shared().ConnStr;
    const struct {
        DataControl *control;
        QString source;
    } lists[] = {
        {Adodc2, fullListSource()},
        {Adodc3, QStringLiteral("select * from TblKala  order  by  Kalaname collate PERSIAN ")},
        {Adodc4, QStringLiteral("select * from TblMoshtari  order  by  Moshtariname collate PERSIAN ")},
        {Adodc5, QStringLiteral("select * from tblMain  ")},
    };
    // Each list is read on its own, and the port opens whatever the lists
    // did: a locked or damaged data file leaves the weight display working,
    // and the operator is sent to the data file, not to the cables. The
    // search lists are read later (readSearchLists).
    bool listFailed = false;
    for (const auto &l : lists) {
        if (l.control == Adodc3 || l.control == Adodc4) {
            l.control->setConnectionString(connStr);
            l.control->setRecordSource(l.source);
            continue;
        }
        l.control->setConnectionString(connStr);
        l.control->setRecordSource(l.source);
        try {
            l.control->refresh();
        } catch (const std::exception &) {
            listFailed = true;
        }
    }
    if (listFailed) {
        reportDataFileFault(this);
        m_dataFileReported = true;
    }
    // The watchdog runs from the load on, whether the port opens or not.
    m_link->startWatchdog();
    try {
        m_link->open();
    } catch (const std::exception &) {
        seam::message(this, QStringLiteral("خطايي در پورت سريال رخ داده است پورت سريال سيستم را بررسي کنيد "),
                      QStringLiteral("خطا"), seam::Icon::Critical);
    }
}

void FrmMain::showList(const QString &condition)
{
    Adodc2->setRecordSource(condition.isEmpty() ? fullListSource()
                                                : QStringLiteral("select * from QrMain  where ") + condition +
                                                      QStringLiteral("   order  by  id desc  "));
    try {
        Adodc2->refresh();
    } catch (const DataError &) {
        // The data file became unreachable after the load: the list shows
        // nothing and the operator is told, the program goes on.
        reportDataFileFault(this);
    }
}

void FrmMain::onSerialChanged()
{
    const QString t = Txt_serial->text();
    showList(t.isEmpty() ? QString() : numberCondition("ID", t));
}

void FrmMain::onDateChanged()
{
    // The masked text is yyyy/mm/dd with "_" for every place not typed yet;
    // only eight typed digits can form a day. The mask takes Persian digits
    // as well as Latin ones; both count by their value.
    const QString t = Mask_date->displayText();
    const QString typed = t.mid(0, 4) + t.mid(5, 2) + t.mid(8, 2);
    QString digits;
    for (QChar c : typed)
        if (c.digitValue() >= 0)
            digits += QLatin1Char(char('0' + c.digitValue()));
    if (digits.size() == 8 && typed.size() == 8 && ValidShamsiDate(digits.toInt()))
        showList(QStringLiteral("tarikh=") + digits);
    else
        showList(QString());
}

void FrmMain::onPelakChanged()
{
    const QString t = Txt_Pelak->text();
    showList(t.isEmpty() ? QString() : numberCondition("Khodroid", t));
}

void FrmMain::onMoshtariChanged()
{
    if (DtaC_Moshtari->text().isEmpty())
        showList(QString());
    else
        showList(numberCondition("Moshtariid", DtaC_Moshtari->boundText()));
}

void FrmMain::onKalaChanged()
{
    if (DtaC_Kala->text().isEmpty())
        showList(QString());
    else
        showList(numberCondition("Kalaid", DtaC_Kala->boundText()));
}

void FrmMain::onTabChanged() { showList(QString()); }

void FrmMain::onView()
{
    if (Tab_Main->currentIndex() != 1) {
        seam::message(this, QStringLiteral("لطفا از ليست قبض هاي ثبت شده يكي از قبض ها را انتخاب نماييد"), kTitle,
                      seam::Icon::Information);
        return;
    }
    try {
        Recordset &rs = Adodc2->recordset();
        if (rs.isEmpty())
            return;
        // Edition 1 views a receipt in its own form and has no edit mode.
        if (!edition1())
            shared().EditMode = true;
        shared().SelectedReceiptId = static_cast<qint32>(rs.integer(QStringLiteral("id")));
    } catch (const DataError &) {
        return;
    }
    const WindowRegistry::Opener &open = edition1() ? windows().receiptView : windows().weighingForm;
    if (open)
        open(this);
}

void FrmMain::onNew()
{
    if (!edition1())
        shared().EditMode = false;
    if (windows().weighingForm)
        windows().weighingForm(this);
}

void FrmMain::onDelete()
{
    if (shared().CanDelete == 0) {
        seam::message(this,
                      QStringLiteral("شما دسترسي لازم جهت حذف رکوردها را نداريد . لطفا با مدير سيستم خود تماس بگيريد"),
                      kTitle, seam::Icon::Information);
        return;
    }
    qint64 id = 0;
    try {
        Recordset &rs = Adodc2->recordset();
        if (rs.isEmpty())
            return;
        id = rs.integer(QStringLiteral("id"));
    } catch (const DataError &) {
        return;
    }
    if (!seam::ask(this, QStringLiteral("آيا مطمئن به حذف رکورد انتخاب شده هستيد؟"), kTitle, seam::Icon::Information))
        return;
    try {
        Adodc5->setRecordSource(QStringLiteral("select * from tblMain  where id=") + QString::number(id));
        Adodc5->refresh();
        // Only a row that is still there is deleted; an empty set deletes
        // nothing.
        if (!Adodc5->recordset().isEmpty())
            Adodc5->recordset().deleteCurrent();
        Adodc5->refresh();
    } catch (const DataError &) {
        reportDataFileFault(this);
    }
    refreshReceiptList();
}

void FrmMain::onPrintReceipt()
{
    qint64 id = 0;
    try {
        Recordset &rs = Adodc2->recordset();
        if (rs.isEmpty())
            return;
        id = rs.integer(QStringLiteral("ID"));
    } catch (const DataError &) {
        return;
    }
    weighing::handReceiptToPrint(this, id);
}

void FrmMain::onChangeUser()
{
    if (!seam::ask(this, QStringLiteral("آيا مطمئن به خروج از قسمت کاربري خود هستيد؟"), kTitle,
                   seam::Icon::Information))
        return;
    shared().IsUserSwitch = true;
    if (windows().login)
        windows().login(this);
}

void FrmMain::onExit() { seam::endProgram(); }

void FrmMain::refreshReceiptList()
{
    try {
        Adodc2->refresh();
    } catch (const DataError &) {
    }
}

void FrmMain::refreshFilterLists()
{
    // Lists not read yet are read as they are when first used.
    if (!m_searchListsRead)
        return;
    for (DataControl *c : {Adodc3, Adodc4}) {
        try {
            c->refresh();
        } catch (const DataError &) {
        }
    }
}

void FrmMain::applyLayout(double W, double H) {
    // Each rule stands alone: one that cannot apply (a negative size while
    // the window is minimized) is skipped and the next one runs.
    auto setWidth = [](QWidget *w, double v) {
        if (v >= 0)
            w->resize(twips::toPixels(int(v)), w->height());
    };
    auto setHeight = [](QWidget *w, double v) {
        if (v >= 0)
            w->resize(w->width(), twips::toPixels(int(v)));
    };
    auto setLeft = [](QWidget *w, double v) { w->move(twips::toPixels(int(v)), w->y()); };
    auto setTop = [](QWidget *w, double v) {
        if (v >= 0)
            w->move(w->x(), twips::toPixels(int(v)));
    };
    auto left = [](QWidget *w) { return double(twips::fromPixels(w->x())); };

    setWidth(Menu_Panel, W - 200);
    // Each toolbar caption is centred under its button, whatever the
    // widths of the two.
    auto centreUnder = [](QLabel *label, QWidget *button) {
        label->move(button->x() + (button->width() - label->width()) / 2, label->y());
    };
    setLeft(Btn_Exit, W - 1800);
    centreUnder(Lbl_Exit, Btn_Exit);
    setLeft(Btn_user, left(Btn_Exit) - 1600);
    centreUnder(Lbl_User, Btn_user);
    setLeft(Btn_Help, left(Btn_user) - 1600);
    centreUnder(Lbl_Help, Btn_Help);
    setLeft(Btn_seting, left(Btn_Help) - 1700);
    centreUnder(Lbl_Seting, Btn_seting);
    setLeft(Btn_View, left(Btn_seting) - 1700);
    centreUnder(Lbl_View, Btn_View);
    setLeft(Btn_Print, left(Btn_View) - 1600);
    centreUnder(Lbl_Print, Btn_Print);
    setLeft(Btn_New, left(Btn_Print) - 1800);
    centreUnder(Lbl_New, Btn_New);
    // The weight display stands at the panel's left edge wherever the window
    // stands on the screen: counted from the screen, a window moved right
    // would push it behind the toolbar.
    setLeft(Lbl_Weight, 430);
    setLeft(Btn_Weight, 200);
    setLeft(Lbl_Kg, 1450);
    setWidth(Tab_Main, W - 200);
    setWidth(Dtg_Main, W - 400);
    setWidth(Frame_Search, W - 400);
    setTop(Frame_Search, H - 5300);
    setWidth(Img_Main, W - 300);
    setHeight(Img_Main, H - 4000);
    setHeight(Tab_Main, H - 3040);
    setHeight(Dtg_Main, H - 6000);
    if (W >= 15480) {
        ColumnScale = float((W - 15480) / 15480);
        const BaseColumn *columns = baseColumns();
        for (int i = 0; i < 8; ++i)
            Dtg_Main->setColumnWidthTwips(i, int(columns[i].width * ColumnScale + columns[i].width));
    }
    setLeft(Txt_serial, W - 2200);
    setLeft(Lbl_serial, W - 1700);
    setLeft(Mask_date, left(Txt_serial) - 1500);
    setLeft(Lbl_date, left(Lbl_serial) - 1500);
    setLeft(Txt_Pelak, left(Mask_date) - 1500);
    setLeft(Lbl_Pelak, left(Lbl_date) - 1500);
    if (Lbl_Pelak_t)
        setLeft(Lbl_Pelak_t, left(Lbl_Pelak) - 1000);
    setLeft(DtaC_Moshtari, left(Txt_Pelak) - 3900);
    setLeft(Lbl_moshtari, left(Lbl_Pelak) - 2700);
    setLeft(DtaC_Kala, left(DtaC_Moshtari) - 4050);
    setLeft(Lbl_kala, left(Lbl_moshtari) - 3850);
    m_layoutWidth = W;
    if (tooNarrow())
        requestResolutionWarning();
    WidthBox->setText(QString::number(W));
    HeightBox->setText(QString::number(H));
}

bool FrmMain::tooNarrow() const { return m_layoutWidth < 15450 && m_layoutWidth > 2500; }

void FrmMain::requestResolutionWarning()
{
    // A modal box opened inside a resize would let the resizes that come
    // while it is open lay the window out again and open more boxes over it.
    // The box opens from the event loop instead, one at a time: resizes while
    // one is waiting or open ask for nothing more.
    if (m_warningPending)
        return;
    m_warningPending = true;
    QMetaObject::invokeMethod(this, &FrmMain::showResolutionWarning, Qt::QueuedConnection);
}

void FrmMain::showResolutionWarning()
{
    if (!m_warningPending)
        return;
    // The window may have grown wide enough meanwhile (a window being
    // maximized passes through smaller sizes).
    if (tooNarrow())
        seam::message(this,
                      QStringLiteral("رزولوشن تصوير پايين است براي مشاهده درست صفحه نرم افزار رزولوشن را حداقل بايد "
                                     "روي 768*1024 تنظيم نماييد"),
                      QStringLiteral("خطا"), seam::Icon::Critical);
    m_warningPending = false;
}

QSize FrmMain::outerSize() const {
    // The layout's measures were made where a maximized window's sizing
    // borders, 4 px on each side, hang off the screen, so that a maximized
    // window on a 1024-pixel-wide screen is 1032 px (15480 twips) wide.
    // Window systems that keep the whole frame of a maximized window on the
    // screen (most on Linux) would make the same window 8 px narrower and
    // warn on the very screen the program is made for.
    QSize outer = frameGeometry().size();
    QScreen *s = screen();
    // Only a window that really fills the work area counts so: a window
    // system without a window manager, or one that refuses, leaves a
    // "maximized" window at its old size, and the layout must fit that.
    if (isMaximized() && s) {
        constexpr int hidden = 4;
        const QRect work = s->availableGeometry();
        if (outer.width() >= work.width())
            outer = outer.expandedTo(work.marginsAdded(QMargins(hidden, hidden, hidden, hidden)).size());
    }
    return outer;
}

void FrmMain::relayout()
{
    const QSize outer = outerSize();
    applyLayout(twips::fromPixels(outer.width()), twips::fromPixels(outer.height()));
}

void FrmMain::readSearchLists()
{
    if (m_searchListsRead)
        return;
    m_searchListsRead = true;
    m_searchListsTimer->stop();
    bool failed = false;
    for (DataControl *c : {Adodc3, Adodc4}) {
        try {
            c->refresh();
        } catch (const std::exception &) {
            failed = true;
        }
    }
    // A data file that failed at the load was reported then: once is enough.
    if (failed && !m_dataFileReported)
        reportDataFileFault(this);
}

void FrmMain::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_searchListsRead && !m_searchListsTimer->isActive())
        m_searchListsTimer->start();
}

bool FrmMain::eventFilter(QObject *watched, QEvent *e)
{
    // The first use of a search list reads it before the event reaches it:
    // the click opens a full list, the key typed searches in it.
    if (!m_searchListsRead) {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Wheel:
            readSearchLists();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void FrmMain::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    relayout();
}

void FrmMain::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Some window systems tell that a window is maximized after its new
    // size: the layout follows the state too.
    if (e->type() == QEvent::WindowStateChange)
        relayout();
}

void FrmMain::closeEvent(QCloseEvent *e)
{
    // Closing the home window ends the program: no other window is left.
    e->accept();
    seam::endProgram();
}
