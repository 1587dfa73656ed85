#include "edition1/receipt_form.h"

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/int_range.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/common/number_words.h"
#include "station/shared_state.h"
#include "station/window_registry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QValidator>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace edition1 {

using namespace receiptTexts;

namespace {
QFont titr(double points) {
    QFont f(QStringLiteral("B Titr"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

using weighing::box;
using weighing::button;
using weighing::label;
using weighing::now;

// A weight box that is not one number is a run-time error of the save.
class NotANumber : public std::runtime_error {
public:
    NotANumber() : std::runtime_error("a weight box holds no number") {}
};

double strictBox(const QLineEdit *b) {
    double v = 0;
    if (!StrictNumber(b->text(), &v))
        throw NotANumber();
    return v;
}
} // namespace

ReceiptForm::ReceiptForm(const QString &name, const QString &caption, const QString &saveCaption,
                         const QColor &panelColour, QWidget *parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    // No border, no title bar, no task bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips::toPixels(11715), twips::toPixels(7770));
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);
    Adodc5 = new DataControl(QStringLiteral("Adodc5"), this);
    Adodc6 = new DataControl(QStringLiteral("Adodc6"), this);

    // Off until an add button starts it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &ReceiptForm::onTimer1);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAutoFillBackground(true);
    Panel3->setFocusPolicy(Qt::ClickFocus);
    place(Panel3, 0, 0, 11715, 7770);
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, panelColour);
    QPalette p = Panel3->palette();
    p.setBrush(QPalette::Window, QBrush(g));
    Panel3->setPalette(p);

    // The plate row: caption on the right, the box, the hint under it.
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("شماره پلاك"), Panel3);
    place(Label1, 9800, 400, 1600, 600);
    Txt_Pelak = box(QStringLiteral("Txt_Pelak"), Panel3);
    Txt_Pelak->setLayoutDirection(Qt::RightToLeft);
    Txt_Pelak->setFont(titr(26.25));
    place(Txt_Pelak, 6300, 250, 3300, 900);
    Label6 = label(QStringLiteral("Label6"), QString::fromUtf8(kPlateHint), Panel3);
    place(Label6, 3400, 1200, 6200, 400);

    // Goods and customer: caption, list, add button.
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("نام كالا"), Panel3);
    place(Label8, 9800, 1900, 1600, 450);
    DtaC_Kala = new DataCombo(QStringLiteral("DtaC_Kala"), DataCombo::Editable, Panel3);
    DtaC_Kala->setRowSource(Adodc2);
    DtaC_Kala->setListField(QStringLiteral("Kalaname"));
    DtaC_Kala->setBoundColumn(QStringLiteral("Kalaid"));
    place(DtaC_Kala, 3400, 1900, 6200, 450);
    Btn_AddKala = button(QStringLiteral("Btn_AddKala"), QStringLiteral("اضافه كردن نام كالا"), Panel3);
    place(Btn_AddKala, 300, 1900, 2900, 450);

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("نام مشتري"), Panel3);
    place(Label2, 9800, 2600, 1600, 450);
    DtaC_Moshtari = new DataCombo(QStringLiteral("DtaC_Moshtari"), DataCombo::Editable, Panel3);
    DtaC_Moshtari->setRowSource(Adodc3);
    DtaC_Moshtari->setListField(QStringLiteral("Moshtariname"));
    DtaC_Moshtari->setBoundColumn(QStringLiteral("Moshtariid"));
    place(DtaC_Moshtari, 3400, 2600, 6200, 450);
    Btn_AddMoshtari =
        button(QStringLiteral("Btn_AddMoshtari"), QStringLiteral("اضافه كردن نام مشتري"), Panel3);
    place(Btn_AddMoshtari, 300, 2600, 2900, 450);

    // The two weighings: the first on the right, each read button above its box.
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("توزين اول"), Panel3);
    place(Label4, 8800, 3500, 2600, 450);
    Btn_1WReading = button(QStringLiteral("Btn_1WReading"), QStringLiteral("خواندن وزن از باسكول"), Panel3);
    place(Btn_1WReading, 6000, 3500, 2700, 450);
    Txt_1W = box(QStringLiteral("Txt_1W"), Panel3);
    place(Txt_1W, 6000, 4050, 5400, 1000);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("توزين دوم"), Panel3);
    place(Label5, 3100, 3500, 2600, 450);
    Btn_2WReading = button(QStringLiteral("Btn_2WReading"), QStringLiteral("خواندن وزن از باسكول"), Panel3);
    place(Btn_2WReading, 300, 3500, 2700, 450);
    Txt_2W = box(QStringLiteral("Txt_2W"), Panel3);
    place(Txt_2W, 300, 4050, 5400, 1000);
    setUpWeightBoxes(titr(26.25), this);

    Btn_Save = button(QStringLiteral("Btn_Save"), saveCaption, Panel3);
    place(Btn_Save, 7900, 6600, 3500, 700);
    XPButton1 = button(QStringLiteral("XPButton1"), QStringLiteral("راهنما"), Panel3);
    place(XPButton1, 4100, 6600, 3500, 700);
    Btn_Exit = button(QStringLiteral("Btn_Exit"), QStringLiteral("خـــــروج"), Panel3);
    place(Btn_Exit, 300, 6600, 3500, 700);

    installNumberFilter(Txt_Pelak);
    for (Item item : {Kala, Moshtari}) {
        DataCombo *l = list(item);
        connect(l, &DataCombo::changed, this, [this, item] { onListChanged(item); });
        l->installEventFilter(this);
        if (l->lineEdit())
            l->lineEdit()->installEventFilter(this);
    }
    connect(Btn_AddKala, &QPushButton::clicked, this, [this] { onAdd(Kala); });
    connect(Btn_AddMoshtari, &QPushButton::clicked, this, [this] { onAdd(Moshtari); });
    connect(Btn_1WReading, &QPushButton::clicked, this, &ReceiptForm::on1WReading);
    connect(Btn_2WReading, &QPushButton::clicked, this, &ReceiptForm::on2WReading);
    connect(Btn_Save, &QPushButton::clicked, this, [this] { onSave(); });
    connect(XPButton1, &QPushButton::clicked, this, &ReceiptForm::onHelp);
    connect(Btn_Exit, &QPushButton::clicked, this, &ReceiptForm::onExit);
}

ReceiptForm::~ReceiptForm() = default;

// ------------------------------------------------------------------ helpers

QString ReceiptForm::fieldText(const QVariant &v) { return weighing::fieldText(v); }

QString ReceiptForm::weightText(const QVariant &v) { return weighing::weightText(v); }

double ReceiptForm::plateNumber(const QString &text) {
    double n = 0;
    if (!ReadNumberChecked(text, &n) || !std::isfinite(n))
        return 0;
    return n;
}

void ReceiptForm::notice(const char *text) {
    seam::message(this, QString::fromUtf8(text), QString::fromUtf8(kTitle), seam::Icon::Information);
}

void ReceiptForm::showSaveError() { notice(kSaveError); }

void ReceiptForm::showDataError() {
    seam::message(this, QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است "),
                  QStringLiteral("خطا"), seam::Icon::Critical);
}

bool ReceiptForm::loadCommon(const QString &receiptSource, const QList<DataControl *> &connectionOnly) {
    const QString connStr = shared().ConnStr;
    bool ok = true;
    for (DataControl *c : connectionOnly)
        c->setConnectionString(connStr);
    const struct {
        DataControl *control;
        QString source;
    } sources[] = {
        {Adodc1, receiptSource},
        {Adodc2, QStringLiteral("select * from TblKala  order  by  kalaname collate PERSIAN ")},
        {Adodc3, QStringLiteral("select * from TblMoshtari   order  by  Moshtariname collate PERSIAN ")},
    };
    for (const auto &s : sources) {
        s.control->setConnectionString(connStr);
        s.control->setRecordSource(s.source);
        try {
            s.control->refresh();
        } catch (const DataError &) {
            ok = false;
        }
    }
    // The form opens all the same; the save reports the data file when it
    // cannot reach it.
    if (!ok)
        showDataError();

    const bool mayType = shared().CanEnterWeight != 0;
    Txt_1W->setReadOnly(!mayType);
    Txt_2W->setReadOnly(!mayType);
    return ok;
}

bool ReceiptForm::rowExists(Item item, qint64 id) {
    DataControl *c = byId(item);
    c->setRecordSource((item == Kala ? QStringLiteral("select * from tblkala where kalaid = ")
                                     : QStringLiteral("select * from tblmoshtari where moshtariid = ")) +
                       QString::number(id));
    c->refresh();
    return !c->recordset().isEmpty();
}

void ReceiptForm::chooseById(Item item, const QVariant &id) {
    // A receipt that names no row, or a row that is gone, shows no name.
    const std::optional<qint64> key = storedInt64(id);
    bool chosen = false;
    if (key && rowExists(item, *key)) {
        const QString name = fieldText(byId(item)->recordset().field(
            item == Kala ? QStringLiteral("kalaname") : QStringLiteral("moshtariname")));
        // By the id, not by the name: another row may bear the same name.
        DataCombo *l = list(item);
        chosen = l->chooseKey(*key, name);
        if (!chosen) {
            // The list was read before another program added or renamed
            // the row: read again (the rows are read only when the file
            // changed since).
            rows(item)->refresh();
            chosen = l->chooseKey(*key);
        }
    }
    if (chosen)
        onListChanged(item);
    else
        setListText(item, QString());
}

// ------------------------------------------------------------ pick lists

void ReceiptForm::setListText(Item item, const QString &text) {
    list(item)->setText(text);
    // Setting the text a list already shows raises no change; the chosen id
    // must follow all the same.
    onListChanged(item);
}

void ReceiptForm::onListChanged(Item item) {
    double v = 0;
    qint32 id = 0;
    if (StrictNumber(list(item)->boundText(), &v)) {
        const double whole = std::nearbyint(v);
        if (whole >= std::numeric_limits<qint32>::min() && whole <= std::numeric_limits<qint32>::max())
            id = qint32(whole);
    }
    *chosen(item) = id;
}

void ReceiptForm::onListClicked(Item item) {
    try {
        // Once: a second reading would find the same rows.
        rows(item)->refresh();
    } catch (const DataError &) {
        showDataError();
    }
    onListChanged(item);
}

void ReceiptForm::onAdd(Item item) {
    // On before the master-data form shows: a row saved there is taken while
    // the form is still open.
    Timer1->start();
    if (windows().define)
        windows().define(this, item == Kala ? 0 : 1);
}

void ReceiptForm::onTimer1() {
    SharedState &s = shared();
    bool failed = false;
    for (Item item : {Kala, Moshtari}) {
        qint32 &pending = item == Kala ? s.NewKalaID : s.NewMoshtariID;
        if (pending == 0)
            continue;
        bool read = false;
        try {
            rows(item)->refresh();
            // By its id: the row just saved may bear the name of another.
            chooseById(item, pending);
            read = true;
        } catch (const DataError &) {
            failed = true;
        }
        if (!read)
            setListText(item, QString());
        // Taken, also when it could not be read: a failing file would
        // otherwise report itself every second.
        pending = 0;
        Timer1->stop();
    }
    if (failed)
        showDataError();
}

void ReceiptForm::takeHandOffs() { onTimer1(); }

// ------------------------------------------------------------ weight capture

void ReceiptForm::on1WReading() {
    if (weighing::takeLiveWeight(
            this, Txt_1W,
            QStringLiteral("توزين اول قبلا انجام شده است آيا ميخواهيد وزن ثبت شده را تغيير دهيد؟"),
            QString::fromUtf8(kTitle)))
        stamp1W();
}

void ReceiptForm::on2WReading() {
    if (weighing::takeLiveWeight(
            this, Txt_2W,
            QStringLiteral("توزين دوم قبلا انجام شده است آيا ميخواهيد وزن ثبت شده را تغيير دهيد؟"),
            QString::fromUtf8(kTitle)))
        stamp2W();
}

// ------------------------------------------------------------------ save

bool ReceiptForm::checkInput() {
    const QString plate = Txt_Pelak->text();
    // Five digits, the first not 0. The box takes digit keys only, but a
    // pasted text could hold anything; such a plate is refused like a short
    // one, so that only a real plate number is ever stored.
    bool digits = plate.size() == 5;
    for (QChar c : plate)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits || plateNumber(plate) < 10000 || DtaC_Kala->text().isEmpty() ||
        DtaC_Moshtari->text().isEmpty()) {
        notice(kPlateAndPicks);
        return false;
    }
    if (SelKalaId == 0) {
        notice(kChooseKala);
        return false;
    }
    if (SelMoshtariId == 0) {
        notice(kChooseMoshtari);
        return false;
    }
    if (Txt_1W->text().isEmpty() || Txt_2W->text().isEmpty()) {
        notice(kEmptyWeightBox);
        return false;
    }
    const double w1 = box1(), w2 = box2();
    // What is written is the weighings as kept: a stored empty weight or the
    // first weighing of an earlier save is held to the same rule as the boxes.
    const QVariant kept1 = Weight1W.value();
    if (!weighing::isStorableWeight(w1) || !weighing::isStorableWeight(w2) ||
        !weighing::isStorableWeight(kept1.isNull() ? 0.0 : kept1.toDouble()) ||
        !weighing::isStorableWeight(Weight2W)) {
        seam::message(this, weighing::weightOutOfRangeText(), QString::fromUtf8(kTitle),
                      seam::Icon::Information);
        return false;
    }
    if (w1 == 0 && w2 == 0) {
        notice(kOneWeightRequired);
        return false;
    }
    if (!rowExists(Kala, SelKalaId)) {
        notice(kChooseKala);
        return false;
    }
    if (!rowExists(Moshtari, SelMoshtariId)) {
        notice(kChooseMoshtari);
        return false;
    }
    return true;
}

double ReceiptForm::box1() const { return strictBox(Txt_1W); }

double ReceiptForm::box2() const { return strictBox(Txt_2W); }

void ReceiptForm::setReceiptFields(Recordset &rs) {
    // Everything is read before anything is set: a stored value that cannot
    // be read any more fails the save before the row is touched.
    const QVariant firstw = Weight1W.value(), datefw = Date1W.value(), timefw = Time1W.value();
    rs.setField(QStringLiteral("Kalaid"), SelKalaId);
    rs.setField(QStringLiteral("Moshtariid"), SelMoshtariId);
    rs.setField(QStringLiteral("Karbarid"), shared().UserId);
    rs.setField(QStringLiteral("Khodroid"), plateNumber(Txt_Pelak->text()));
    rs.setField(QStringLiteral("Firstw"), firstw.isNull() ? 0.0 : firstw.toDouble());
    rs.setField(QStringLiteral("Datefw"), datefw);
    rs.setField(QStringLiteral("Timefw"), timefw);
    rs.setField(QStringLiteral("Secendw"), Weight2W);
    rs.setField(QStringLiteral("Datesw"), Date2W);
    rs.setField(QStringLiteral("Timesw"), Time2W);
}

void ReceiptForm::afterWrite(qint64 id, bool complete) {
    if (!complete) {
        notice(kSaved);
        return;
    }
    if (!seam::ask(this, QString::fromUtf8(kPrintQuestion), QString::fromUtf8(kTitle),
                   seam::Icon::Information))
        return;
    weighing::handReceiptToPrint(this, id);
}

// ------------------------------------------------------------------ events

bool ReceiptForm::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusOut:
        if (!weighing::focusMovedOn(event))
            break;
        if (watched == Txt_1W)
            keep1W();
        else if (watched == Txt_2W)
            keep2W();
        break;
    case QEvent::MouseButtonPress:
        for (Item item : {Kala, Moshtari}) {
            if (watched == list(item) || watched == list(item)->lineEdit()) {
                onListClicked(item);
                break;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ReceiptForm::onExit() { close(); }

void ReceiptForm::onHelp() { seam::openPage(programFolder::file(QStringLiteral("Help/NewGhabz.htm"))); }

void ReceiptForm::closeEvent(QCloseEvent *e) {
    Timer1->stop();
    weighing::refreshMainLists();
    e->accept();
}

} // namespace edition1
