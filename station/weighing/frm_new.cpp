/*
 * Runs the form for a new or continued weighing receipt. The constructor builds the controls and
 * runs load, which binds the data controls and, in edit mode, fills the plate boxes from the
 * stored receipt. Timer2 waits for a complete plate, and lookUp then either prepares a new receipt
 * or fills the form from the plate's open receipt of today. Each of the six item rows ties a code
 * box and a data list to one Sel*Id member through onListChanged, and Timer1 collects the ids that
 * the master-data form hands over. Closing stops both timers and refreshes the main window's
 * lists.
 */
#include "station/weighing/frm_new.h"

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/int_range.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/common/shamsi.h"
#include "station/shared_state.h"
#include "station/weighing/form_texts.h"
#include "station/weighing/weighing_common.h"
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

using namespace weighingTexts;

// ---------------------------------------------------------------- helpers

namespace {
const QColor kGreen(0x00, 0x80, 0x00); // &H00008000&
const QColor kOlive(0x80, 0x80, 0x00); // &H00008080&

using twips::place;

// Builds the form's font at a fractional point size, such as 20.25 for the region code.
QFont titr(double points, bool bold = false) {
    QFont f(QStringLiteral("B Titr"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

using weighing::box;
using weighing::button;
using weighing::fieldText;
using weighing::label;
using weighing::now;
using weighing::weightText;

// The number of a code box: whole numbers only, blanks around them aside;
// -1 for anything else (a pasted text), which no row carries.
qint64 codeNumber(const QString &text) {
    const QString t = text.trimmed();
    // Nine digits at most keep toLongLong within range; e.g. " 000123 " gives 123, while "12a" and
    // an empty text give -1.
    if (t.isEmpty() || t.size() > 9)
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return t.toLongLong();
}
} // namespace

// ------------------------------------------------------------------ FrmNew

FrmNew::FrmNew(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmNew"));
    setWindowTitle(QStringLiteral("فرم ثبت قبض جديد"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips::toPixels(10860), twips::toPixels(8970));
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    buildControls();
    // The timers start only after load. In edit mode the plate boxes that load filled are already
    // complete, and since onPlateChanged ignores edit mode, this start is what brings about the
    // lookup.
    load();
    Timer2->start();
    Timer1->start();
    Txt_Pelak->setFocus();
}

FrmNew::~FrmNew() = default;

// Reads the leading digits only, stopping at the first other character or before the next digit
// could overflow qint64; "1234567" gives 1234567, "12a3" gives 12 and an empty text gives 0.
qint64 FrmNew::plateNumber(const QString &text) {
    qint64 n = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || n > std::numeric_limits<qint64>::max() / 10 - 9)
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

void FrmNew::buildControls() {
    // load pairs these eight controls by position with its eight record sources; Adodc4 and Adodc5
    // get theirs per query in prepareNewReceipt, nameById and onCodeEnter.
    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);
    Adodc4 = new DataControl(QStringLiteral("Adodc4"), this);
    Adodc5 = new DataControl(QStringLiteral("Adodc5"), this);
    Adodc7 = new DataControl(QStringLiteral("Adodc7"), this);
    Adodc8 = new DataControl(QStringLiteral("Adodc8"), this);
    Adodc9 = new DataControl(QStringLiteral("Adodc9"), this);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Polls every 100 ms for a complete plate; onPlateChanged restarts it on each change, and
    // onTimer2 stops it once the plate is whole.
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, &FrmNew::onTimer2);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Checks once a second for ids handed over by the master-data form; onAdd starts it and
    // onTimer1 stops it after taking one.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &FrmNew::onTimer1);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAutoFillBackground(true);
    place(Panel3, 0, 0, 10860, 8970);
    // Green for a new receipt; load switches the panel to olive in edit mode.
    setPanelColour(kGreen);

    // The plate row, right to left: caption, region code, three digits,
    // letter, first two digits; the empty-weight button at its left end.
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("شماره پلاك"), Panel3);
    place(Label1, 9150, 350, 1500, 500);
    Txt_Pelak_iran = box(QStringLiteral("Txt_Pelak_iran"), Panel3);
    Txt_Pelak_iran->setMaxLength(2);
    Txt_Pelak_iran->setFont(titr(20.25, true));
    place(Txt_Pelak_iran, 8100, 200, 900, 800);
    Txt_Pelak_3 = box(QStringLiteral("Txt_Pelak_3"), Panel3);
    Txt_Pelak_3->setMaxLength(3);
    Txt_Pelak_3->setFont(titr(27.75));
    place(Txt_Pelak_3, 6600, 200, 1400, 800);
    Txt_Pelak_harf = box(QStringLiteral("Txt_Pelak_harf"), Panel3);
    Txt_Pelak_harf->setMaxLength(3);
    Txt_Pelak_harf->setFont(titr(26.25));
    place(Txt_Pelak_harf, 5300, 200, 1200, 800);
    Txt_Pelak = box(QStringLiteral("Txt_Pelak"), Panel3);
    Txt_Pelak->setMaxLength(2);
    Txt_Pelak->setFont(titr(27.75));
    place(Txt_Pelak, 4300, 200, 900, 800);
    for (QLineEdit *b : {Txt_Pelak_iran, Txt_Pelak_3, Txt_Pelak_harf, Txt_Pelak})
        b->setLayoutDirection(Qt::RightToLeft);
    Btn_EmptyW = button(QStringLiteral("Btn_EmptyW"), QStringLiteral("ثبت وزن خالي بار"), Panel3);
    place(Btn_EmptyW, 300, 300, 2600, 600);

    // The six item rows.
    const ItemRow rows[ItemCount] = {
        {"DtaC_Kala", "Code_Kala", "Label8", "Btn_AddKala", "كد و نام كالا", " ثبت كالا      ", "tblkala",
         "kalaid", "kalaname", "kalaCode", Adodc2, nullptr, nullptr, nullptr, &SelKalaId},
        {"DtaC_Moshtari", "Code_Moshtari", "Label2", "Btn_AddMoshtari", "كد و نام مشتري", " ثبت مشتري",
         "tblmoshtari", "moshtariid", "moshtariname", "moshtaricode", Adodc3, nullptr, nullptr, nullptr,
         &SelMoshtariId},
        {"DtaC_Ranande", "Code_Ranande", "Label7", "Btn_Addranande", "كد و نام راننده", " ثبت راننده   ",
         "tblRanande", "Ranandeid", "RanandeName", "RanandeCode", Adodc7, nullptr, nullptr, nullptr,
         &SelRanandeId},
        {"DtaC_khodrotype", "Code_khodrotype", "Label6", "Btn_Addkhodro", "كد و نوع خودرو", " ثبت نوع خودرو",
         "tblkhodrotype", "KhodroID", "KhodroName", "KhodroCode", Adodc9, nullptr, nullptr, nullptr,
         &SelKhodrotypeId},
        {"DtaC_Mabda", "Code_Mabda", "Label9", "Btn_Addmabda", "كد و نام مبدا", " ثبت مبدا      ",
         "tblmabdamaghsad", "Mabdamaghsadid", "MabdamaghsadName", "MabdamaghsadCode", Adodc8, nullptr,
         nullptr, nullptr, &SelMabdaId},
        {"DtaC_Maghsad", "Code_Maghsad", "Label10", "Btn_Addmaghsad", "كد و نام مقصد", " ثبت مقصد    ",
         "tblmabdamaghsad", "Mabdamaghsadid", "MabdamaghsadName", "MabdamaghsadCode", Adodc8, nullptr,
         nullptr, nullptr, &SelMaghsadId},
    };
    // Shown and bound fields as the lists name them.
    const char *listFields[ItemCount][2] = {{"Kalaname", "Kalaid"},
                                            {"Moshtariname", "Moshtariid"},
                                            {"RanandeName", "Ranandeid"},
                                            {"KhodroName", "KhodroID"},
                                            {"MabdamaghsadName", "Mabdamaghsadid"},
                                            {"MabdamaghsadName", "Mabdamaghsadid"}};
    for (int i = 0; i < ItemCount; ++i) {
        ItemRow &r = m_items[i];
        r = rows[i];
        // Rows stand 700 twips apart from 1250, so the sixth row runs from 4750 to 5200, above the
        // weighing row at 5600.
        const int top = 1250 + i * 700;
        QLabel *l = label(QLatin1String(r.labelName), QString::fromUtf8(r.caption), Panel3);
        place(l, 9150, top, 1500, 450);
        r.code = box(QLatin1String(r.codeName), Panel3);
        r.code->setMaxLength(6);
        r.code->setLayoutDirection(Qt::RightToLeft);
        place(r.code, 7800, top, 1200, 450);
        r.list = new DataCombo(QLatin1String(r.listName), DataCombo::Editable, Panel3);
        r.list->setRowSource(r.rows);
        r.list->setListField(QLatin1String(listFields[i][0]));
        r.list->setBoundColumn(QLatin1String(listFields[i][1]));
        place(r.list, 3100, top, 4550, 450);
        r.add = button(QLatin1String(r.addName), QString::fromUtf8(r.addCaption), Panel3);
        place(r.add, 300, top, 2600, 450);

        const Item item = Item(i);
        // Each lambda captures its row's Item, so one handler serves all six rows.
        connect(r.list, &DataCombo::changed, this, [this, item] { onListChanged(item); });
        // Filtering both the combo and its line edit lets a click on either reach onListClicked
        // through eventFilter's MouseButtonPress case.
        r.list->installEventFilter(this);
        if (r.list->lineEdit())
            r.list->lineEdit()->installEventFilter(this);
        // onCodeEnter returns false only for an empty code box, and true once it has dealt with a
        // code, whether that code was found, refused or failed.
        installNumberFilter(r.code, [this, item] { return onCodeEnter(item); });
        connect(r.add, &QPushButton::clicked, this, [this, item] { onAdd(item); });
    }

    // The two weighings: the first on the right, each read button above its box.
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("توزين اول"), Panel3);
    place(Label4, 8500, 5600, 2150, 450);
    Btn_1WReading = button(QStringLiteral("Btn_1WReading"), QStringLiteral("خواندن وزن از باسكول"), Panel3);
    place(Btn_1WReading, 5700, 5600, 2700, 450);
    Txt_1W = box(QStringLiteral("Txt_1W"), Panel3);
    place(Txt_1W, 5700, 6150, 4950, 900);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("توزين دوم"), Panel3);
    place(Label5, 3100, 5600, 2150, 450);
    Btn_2WReading = button(QStringLiteral("Btn_2WReading"), QStringLiteral("خواندن وزن از باسكول"), Panel3);
    place(Btn_2WReading, 300, 5600, 2700, 450);
    Txt_2W = box(QStringLiteral("Txt_2W"), Panel3);
    place(Txt_2W, 300, 6150, 4950, 900);
    setUpWeightBoxes(titr(26.25), this);

    Btn_Save = button(QStringLiteral("Btn_Save"), QStringLiteral("ثبت قبض"), Panel3);
    place(Btn_Save, 7450, 7700, 3200, 700);
    XPButton1 = button(QStringLiteral("XPButton1"), QStringLiteral("راهنما"), Panel3);
    place(XPButton1, 3900, 7700, 3100, 700);
    Btn_Exit = button(QStringLiteral("Btn_Exit"), QStringLiteral("خـــــروج"), Panel3);
    place(Btn_Exit, 300, 7700, 3200, 700);

    // The three digit boxes take digits only, and each change drives onPlateChanged; the letter
    // box gets neither.
    for (QLineEdit *b : {Txt_Pelak, Txt_Pelak_3, Txt_Pelak_iran}) {
        installNumberFilter(b);
        connect(b, &QLineEdit::textChanged, this, [this, b] { onPlateChanged(b); });
    }
    // Txt_Pelak's filter selects its text on a mouse release; Txt_Pelak_harf's filter sends Enter
    // on to the goods code box.
    Txt_Pelak->installEventFilter(this);
    Txt_Pelak_harf->installEventFilter(this);

    connect(Btn_EmptyW, &QPushButton::clicked, this, &FrmNew::onEmptyWeight);
    connect(Btn_1WReading, &QPushButton::clicked, this, &FrmNew::on1WReading);
    connect(Btn_2WReading, &QPushButton::clicked, this, &FrmNew::on2WReading);
    connect(Btn_Save, &QPushButton::clicked, this, &FrmNew::onSave);
    connect(XPButton1, &QPushButton::clicked, this, &FrmNew::onHelp);
    connect(Btn_Exit, &QPushButton::clicked, this, &FrmNew::onExit);

    // Tab order: the plate as typed (two digits, three, region, letter), the
    // six rows with code box then list, the weighings, the buttons.
    QList<QWidget *> order{Txt_Pelak, Txt_Pelak_3, Txt_Pelak_iran, Txt_Pelak_harf};
    for (const ItemRow &r : m_items)
        order << r.code << r.list;
    order << Txt_1W << Btn_1WReading << Txt_2W << Btn_2WReading << Btn_Save << XPButton1 << Btn_Exit
          << Btn_EmptyW;
    for (const ItemRow &r : m_items)
        order << r.add;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmNew::setPanelColour(const QColor &colour) {
    // ObjectMode maps 0..1 onto the panel's own rectangle, so the gradient runs from white at the
    // top to the colour at the bottom whatever the panel's size.
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, colour);
    QPalette p = Panel3->palette();
    p.setBrush(QPalette::Window, QBrush(g));
    Panel3->setPalette(p);
}

void FrmNew::showDataError() {
    seam::message(this, QString::fromUtf8(kDataError), QString::fromUtf8(kErrorTitle), seam::Icon::Critical);
}

void FrmNew::load() {
    const QString connStr = shared().ConnStr;
    const QString sources[] = {
        QStringLiteral("select * from TblMain "),
        QStringLiteral("select * from TblKala  order  by  kalaname collate PERSIAN "),
        QStringLiteral("select * from TblMoshtari   order  by  Moshtariname collate PERSIAN "),
        QString(),
        QString(),
        QStringLiteral("select * from tblRanande   order  by  RanandeName collate PERSIAN "),
        QStringLiteral("select * from tblmabdamaghsad   order  by  MabdamaghsadName collate PERSIAN "),
        QStringLiteral("select * from tblkhodrotype   order  by  KhodroName collate PERSIAN "),
    };
    DataControl *controls[] = {Adodc1, Adodc2, Adodc3, Adodc4, Adodc5, Adodc7, Adodc8, Adodc9};
    // A DataError stops the loop at the failing control; the catch then gives every control the
    // connection string, so the later queries of Adodc1, Adodc4 and Adodc5 still have one.
    try {
        for (int i = 0; i < 8; ++i) {
            controls[i]->setConnectionString(connStr);
            // Adodc4 and Adodc5 have empty sources here and receive only the connection string.
            if (!sources[i].isEmpty()) {
                controls[i]->setRecordSource(sources[i]);
                controls[i]->refresh();
            }
        }
    } catch (const DataError &) {
        // The form opens all the same; the lists stay empty and the save
        // reports the data file when it cannot reach it.
        for (DataControl *c : controls)
            c->setConnectionString(connStr);
        showDataError();
    }

    if (shared().EditMode) {
        setPanelColour(kOlive);
        try {
            // In edit mode the stored receipt is read by its id only to get its plate; a missing
            // row leaves PelakDigits empty and the plate boxes blank.
            Adodc1->setRecordSource(QStringLiteral("select * from TblMain where id=") +
                                    QString::number(shared().SelectedReceiptId));
            Adodc1->refresh();
            Recordset &rs = Adodc1->recordset();
            PelakDigits = rs.isEmpty() ? QString() : fieldText(rs.field(QStringLiteral("Khodroid")));
        } catch (const DataError &) {
            PelakDigits.clear();
            showDataError();
        }
        // The plate is stored as one text of two, three and then two region digits; e.g. "1234567"
        // fills 12, 345 and 67.
        Txt_Pelak->setText(PelakDigits.mid(0, 2));
        Txt_Pelak_3->setText(PelakDigits.mid(2, 3));
        Txt_Pelak_iran->setText(PelakDigits.mid(5, 2));
    }

    // setReadOnly blocks typing but not setText, so code can still fill the boxes.
    const bool mayType = shared().CanEnterWeight != 0;
    Txt_1W->setReadOnly(!mayType);
    Txt_2W->setReadOnly(!mayType);
}

// ------------------------------------------------------------ plate and lookup

void FrmNew::onPlateChanged(QLineEdit *b) {
    // In edit mode the plate comes from the stored receipt; changes neither move the focus nor
    // restart the lookup timer.
    if (shared().EditMode)
        return;
    // Restarting on every change keeps the timer ticking while boxes are incomplete; onTimer2 does
    // the actual check.
    Timer2->start();
    // Focus moves on as each box fills: after two digits, then three, then the two-digit region,
    // to the letter box.
    if (b == Txt_Pelak && Txt_Pelak->text().size() == 2) {
        Txt_Pelak_3->selectAll();
        Txt_Pelak_3->setFocus();
    } else if (b == Txt_Pelak_3 && Txt_Pelak_3->text().size() == 3) {
        Txt_Pelak_iran->selectAll();
        Txt_Pelak_iran->setFocus();
    } else if (b == Txt_Pelak_iran && Txt_Pelak_iran->text().size() == 2) {
        Txt_Pelak_harf->setFocus();
    }
}

void FrmNew::onTimer2() {
    // Only a complete 2+3+2 digit plate is looked up; the letter is not part of the key.
    if (Txt_Pelak->text().size() != 2 || Txt_Pelak_3->text().size() != 3 ||
        Txt_Pelak_iran->text().size() != 2)
        return;
    Timer2->stop();
    PelakDigits = Txt_Pelak->text() + Txt_Pelak_3->text() + Txt_Pelak_iran->text();
    // Today's date is taken at each lookup, and TodayNum is what the query matches against Tarikh.
    TodayNum = ShamsiToday();
    TodayText = ShamsiTodayText();
    lookUp();
}

void FrmNew::lookUp() {
    try {
        // E.g. PelakDigits "1234567" gives the key 1234567, matched against Khodroid.
        const qint64 plate = plateNumber(PelakDigits);
        if (shared().EditMode)
            Adodc1->setRecordSource(QStringLiteral("select * from TblMain where id=") +
                                    QString::number(shared().SelectedReceiptId));
        else
            // Of two open receipts of the plate the newest is completed; the
            // plate's index gives them in that order without a sort.
            Adodc1->setRecordSource(QStringLiteral("select * from TblMain where Khodroid=") +
                                    QString::number(plate) + QStringLiteral(" and Tarikh=") +
                                    QString::number(TodayNum) + QStringLiteral(" and Compelet=") +
                                    QStringLiteral("0 order by id desc"));
        // No open receipt for the plate today starts a new one; otherwise the form is filled from
        // the row the recordset shows.
        Adodc1->refresh();
        if (Adodc1->recordset().isEmpty())
            prepareNewReceipt(plate);
        else
            fillFromReceipt();
        // Cleared only after either branch finishes, so a DataError from the empty-weight query in
        // prepareNewReceipt also sets it.
        m_lookupFailed = false;
    } catch (const DataError &) {
        // Which receipt the plate has is not known now: the save refuses
        // until the plate is looked up again, so that it never writes over
        // the wrong row or adds a second open receipt.
        m_lookupFailed = true;
        showDataError();
    }
}

void FrmNew::prepareNewReceipt(qint64 plate) {
    IsNewGhabz = true;
    // Each list shows "-", and through setListText each Sel*Id is recomputed from its list at
    // once.
    for (Item item : {Moshtari, Kala, Ranande, Khodrotype, Mabda, Maghsad})
        setListText(item, QStringLiteral("-"));
    for (const ItemRow &r : m_items)
        r.code->clear();
    clearWeighings();

    Adodc4->setRecordSource(QStringLiteral("select * from QrFixWeight where   PelakID=") +
                            QString::number(plate));
    Adodc4->refresh();
    // The plate's stored empty weight is offered as the first weighing; only if the operator
    // agrees do the box and Weight1W, Date1W and Time1W take its values.
    if (!Adodc4->recordset().isEmpty() && seam::ask(this, QString::fromUtf8(kUseEmptyWeight),
                                                    QString::fromUtf8(kTitle), seam::Icon::Information)) {
        Txt_1W->setText(weightText(Adodc4->recordset().field(QStringLiteral("EmptyWeight"))));
        Weight1W = FormValue::column(Adodc4, QStringLiteral("EmptyWeight"));
        Date1W = FormValue::column(Adodc4, QStringLiteral("EmptyDate"));
        Time1W = FormValue::column(Adodc4, QStringLiteral("EmptyTime"));
    }
}

void FrmNew::fillFromReceipt() {
    // The letter, the six choices and both weighings come from the row; the code boxes are cleared
    // because the choices are made by key.
    IsNewGhabz = false;
    Recordset &rs = Adodc1->recordset();
    Txt_Pelak_harf->setText(fieldText(rs.field(QStringLiteral("Khodroharf"))));
    const char *columns[ItemCount] = {"Kalaid",       "Moshtariid", "Ranandeid",
                                      "Khodrotypeid", "Mabdaid",    "Maghsadid"};
    for (int i = 0; i < ItemCount; ++i)
        chooseById(Item(i), rs.field(QLatin1String(columns[i])));

    Txt_1W->setText(weightText(rs.field(QStringLiteral("Firstw"))));
    stamp1W();
    // The row's date and time are assigned after stamp1W, so these members end up holding the
    // row's values.
    Date1W = FormValue::column(Adodc1, QStringLiteral("Datefw"));
    Time1W = FormValue::column(Adodc1, QStringLiteral("Timefw"));
    Txt_2W->setText(weightText(rs.field(QStringLiteral("Secendw"))));
    stamp2W();
    // The second weighing's date and time are kept as text, unlike the FormValue columns of the
    // first.
    Date2W = fieldText(rs.field(QStringLiteral("Datesw")));
    Time2W = fieldText(rs.field(QStringLiteral("Timesw")));

    for (const ItemRow &r : m_items)
        r.code->clear();
    Txt_2W->selectAll();
    Txt_2W->setFocus();
}

// Queries the item's table through Adodc5 by its id column and returns the name column. It returns
// nullopt for a value that storedInt64 does not read as a number, or for an id that no row
// carries. A DataError from the query reaches the caller.
std::optional<QString> FrmNew::nameById(Item item, const QVariant &id) {
    const std::optional<qint64> key = storedInt64(id);
    if (!key)
        return std::nullopt;
    const ItemRow &r = m_items[item];
    Adodc5->setRecordSource(QStringLiteral("select * from ") + QLatin1String(r.table) +
                            QStringLiteral(" where ") + QLatin1String(r.idColumn) + QStringLiteral(" = ") +
                            QString::number(*key));
    Adodc5->refresh();
    if (Adodc5->recordset().isEmpty())
        return std::nullopt;
    return fieldText(Adodc5->recordset().field(QLatin1String(r.nameColumn)));
}

void FrmNew::chooseById(Item item, const QVariant &id) {
    // By the key, not by the name: another row may carry the same name. A
    // receipt that names no row, or a row that is gone, shows no name.
    const std::optional<QString> name = nameById(item, id);
    // storedInt64(id) is dereferenced only after nameById has succeeded, which required it to hold
    // a value.
    if (!name || !chooseRow(item, *storedInt64(id), *name))
        setListText(item, QString());
}

// ----------------------------------------------------- pick lists and codes

void FrmNew::setListText(Item item, const QString &text) {
    m_items[item].list->setText(text);
    // Setting the text a list already shows raises no change; the chosen
    // id must follow all the same.
    onListChanged(item);
}

// Tries the key with its name first; on a miss it refreshes the rows once and tries the key alone,
// so a renamed row is still found. True means the list shows the row and its Sel*Id is set.
bool FrmNew::chooseRow(Item item, qint64 key, const QString &name) {
    DataCombo *list = m_items[item].list;
    // A list that does not hold the row under the name just looked up was
    // read before another program added or renamed rows: read again (its
    // rows are read only when the file has changed since).
    if (!list->chooseKey(key, name)) {
        refreshRows(item);
        if (!list->chooseKey(key))
            return false;
    }
    onListChanged(item);
    return true;
}

// The bound text is rounded with nearbyint, and any text that StrictNumber rejects, or any value
// outside qint32, gives 0; e.g. "17" gives 17, while "abc" and "3e10" give 0.
void FrmNew::onListChanged(Item item) {
    const ItemRow &r = m_items[item];
    double v = 0;
    qint32 id = 0;
    if (StrictNumber(r.list->boundText(), &v)) {
        const double whole = std::nearbyint(v);
        if (whole >= std::numeric_limits<qint32>::min() && whole <= std::numeric_limits<qint32>::max())
            id = qint32(whole);
    }
    *r.chosen = id;
}

// Refreshes the item's row source, then recomputes the Sel*Id of every row that uses the same
// DataControl, which for Mabda or Maghsad means both place rows.
void FrmNew::refreshRows(Item item) {
    // Once: a second reading would find the same rows.
    m_items[item].rows->refresh();
    // Both place lists share their rows.
    for (int i = 0; i < ItemCount; ++i)
        if (m_items[i].rows == m_items[item].rows)
            onListChanged(Item(i));
}

// Every click on a list reads its rows again; if that fails, every Sel*Id is recomputed from the
// lists as they stand, before the message is shown.
void FrmNew::onListClicked(Item item) {
    try {
        refreshRows(item);
    } catch (const DataError &) {
        for (int i = 0; i < ItemCount; ++i)
            onListChanged(Item(i));
        showDataError();
    }
}

bool FrmNew::onCodeEnter(Item item) {
    const ItemRow &r = m_items[item];
    if (r.code->text().isEmpty())
        return false;
    const qint64 code = codeNumber(r.code->text());
    bool found = false;
    if (code >= 0) {
        try {
            // E.g. code 12 in the goods row selects from tblkala where kalaCode = 12; the row's
            // kalaid and kalaname choose the list entry, and focus moves to the customer code box.
            Adodc5->setRecordSource(QStringLiteral("select * from ") + QLatin1String(r.table) +
                                    QStringLiteral(" where ") + QLatin1String(r.codeColumn) +
                                    QStringLiteral(" = ") + QString::number(code));
            Adodc5->refresh();
            Recordset &rs = Adodc5->recordset();
            // The row of the code is chosen by its key, not by its name:
            // another row may carry the same name, and the list may hold
            // names from before another program changed them. A row deleted
            // meanwhile is a code that no row carries.
            if (!rs.isEmpty()) {
                const std::optional<qint64> key = storedInt64(rs.field(QLatin1String(r.idColumn)));
                const QString name = fieldText(rs.field(QLatin1String(r.nameColumn)));
                found = key && chooseRow(item, *key, name);
            }
        } catch (const DataError &) {
            showDataError();
            // A data failure returns without the unknown-code message and keeps the typed code.
            return true;
        }
    }
    if (!found) {
        seam::message(this, QString::fromUtf8(kNoSuchCode), QString::fromUtf8(kTitle),
                      seam::Icon::Information);
        r.code->clear();
        // On an unknown code only the destination list is reset to "-"; the other lists keep their
        // choice.
        if (item == Maghsad)
            setListText(Maghsad, QStringLiteral("-"));
        r.code->setFocus();
        return true;
    }
    // The rows follow the Item order, so item + 1 is the next row's code box; after the
    // destination row, focus goes to the first weight.
    if (item + 1 < ItemCount) {
        m_items[item + 1].code->setFocus();
    } else {
        Txt_1W->selectAll();
        Txt_1W->setFocus();
    }
    return true;
}

void FrmNew::onAdd(Item item) {
    // The second argument that define receives for each item; the two place rows share 3, and
    // onEmptyWeight passes 4.
    static const int tabs[ItemCount] = {0, 1, 2, 5, 3, 3};
    // AddForMabda tells onTimer1 which place list gets a handed-over Mabdamaghsad id.
    if (item == Mabda)
        shared().AddForMabda = true;
    else if (item == Maghsad)
        shared().AddForMabda = false;
    // On before the master-data form shows: a row saved there is taken
    // while the form is still open.
    Timer1->start();
    // When define is unset, the button does nothing beyond starting Timer1.
    if (windows().define)
        windows().define(this, tabs[item]);
}

void FrmNew::onEmptyWeight() {
    if (windows().define)
        windows().define(this, 4);
}

void FrmNew::onTimer1() {
    SharedState &s = shared();
    struct Pending {
        qint32 *value;
        Item item;
    };
    // Each pending id goes to its own list; the single place id goes to Mabda or Maghsad according
    // to the AddForMabda that the latest add set.
    const Pending pending[] = {{&s.NewKalaID, Kala},
                               {&s.NewMoshtariID, Moshtari},
                               {&s.NewRanandeID, Ranande},
                               {&s.NewMabdamaghsadID, s.AddForMabda ? Mabda : Maghsad},
                               {&s.NewKhodroID, Khodrotype}};
    bool failed = false;
    for (const Pending &p : pending) {
        if (*p.value == 0)
            continue;
        bool read = false;
        try {
            refreshRows(p.item);
            chooseById(p.item, *p.value);
            read = true;
        } catch (const DataError &) {
            failed = true;
        }
        if (!read)
            setListText(p.item, QString());
        // Taken, also when it could not be read: a failing file would
        // otherwise report itself every second.
        *p.value = 0;
        // The timer stops at the first id taken, but the loop still takes every other pending id
        // in the same tick.
        Timer1->stop();
    }
    if (failed)
        showDataError();
}

// handOffsAtClose calls this when the master-data form closes; it makes the same pass as a tick,
// taking whatever is still pending.
void FrmNew::takeHandOffs() { onTimer1(); }

// ------------------------------------------------------------ weight capture

void FrmNew::on1WReading() {
    if (weighing::takeLiveWeight(this, Txt_1W, QString::fromUtf8(kReplaceFirst), QString::fromUtf8(kTitle)))
        stamp1W();
}

void FrmNew::on2WReading() {
    if (weighing::takeLiveWeight(this, Txt_2W, QString::fromUtf8(kReplaceSecond), QString::fromUtf8(kTitle)))
        stamp2W();
}

// ------------------------------------------------------------------ events

bool FrmNew::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusOut:
        // Only a focus loss that weighing::focusMovedOn accepts keeps the typed weight through
        // keep1W or keep2W.
        if (!weighing::focusMovedOn(event))
            break;
        if (watched == Txt_1W)
            keep1W();
        else if (watched == Txt_2W)
            keep2W();
        break;
    case QEvent::KeyPress:
        if (watched == Txt_Pelak_harf) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter in the letter box ends the plate row: focus jumps to the goods code box and
            // the key is consumed.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_items[Kala].code->setFocus();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        // A click in the first plate box selects all its digits, so typing replaces them.
        if (watched == Txt_Pelak) {
            Txt_Pelak->setFocus();
            Txt_Pelak->selectAll();
        }
        break;
    case QEvent::MouseButtonPress:
        // A press on any list or its edit reads that list's rows again; the event is not consumed
        // and still reaches the list.
        for (int i = 0; i < ItemCount; ++i) {
            DataCombo *list = m_items[i].list;
            if (watched == list || watched == list->lineEdit()) {
                onListClicked(Item(i));
                break;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmNew::onExit() { close(); }

void FrmNew::onHelp() { seam::openPage(programFolder::file(QStringLiteral("Help/NewGhabz.htm"))); }

void FrmNew::closeEvent(QCloseEvent *e) {
    // Both timers stop first, so no lookup or hand-off runs during the close; then the main
    // window's lists are refreshed.
    Timer1->stop();
    Timer2->stop();
    weighing::refreshMainLists();
    e->accept();
}
