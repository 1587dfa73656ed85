#include "admin/report_selection/report_selection.h"

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/common/shamsi.h"
#include "station/shared_state.h"
#include "station/window_registry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {
const QString kDateMask = QStringLiteral("9999/99/99;_");

// Rows of 500 twips: the report, the dates, then the filter lists, the plate
// and the note; the buttons and the window's foot follow the plate's row.
const int kFirstFilterTop = 1300, kRowStep = 500;

int plateTop(int filters) { return kFirstFilterTop + kRowStep * filters; }

using twips::place;

QLabel *label(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter); // the right edge, right to left
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit *dateBox(const QString &name, QWidget *parent) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // Dates read yyyy/mm/dd from left to right whatever the window's direction.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setInputMask(kDateMask);
    return box;
}

// The day yyyymmdd of a date box: the characters 1 to 4, 6 and 7, 9 and 10
// of its text. False while a place of the mask is still blank.
bool readDay(const QLineEdit *box, qint32 *day) {
    const QString t = box->displayText();
    if (t.size() != 10)
        return false;
    const QString digits = t.mid(0, 4) + t.mid(5, 2) + t.mid(8, 2);
    qint32 n = 0;
    for (const QChar c : digits) {
        // The mask lets through any decimal digit (Persian ones too).
        const int d = c.digitValue();
        if (d < 0 || d > 9)
            return false;
        n = n * 10 + d;
    }
    *day = n;
    return true;
}

// The plate box's text as a whole number in decimal. Typed keys are only
// digits, but pasted text reaches the box unfiltered and must never reach the
// formula as it stands.
bool plateNumber(const QString &text, QString *decimal) {
    double v = 0;
    if (!StrictNumber(text, &v) || v != std::trunc(v) || std::fabs(v) > 2147483647.0)
        return false;
    *decimal = QString::number(static_cast<qint64>(v));
    return true;
}

// The id a filter list hands over, in decimal. A typed text that matches no
// row hands over nothing; the filter then asks for id 0, which no row has,
// so the report is empty rather than unreadable.
QString boundId(const DataCombo *list) {
    bool ok = false;
    const qlonglong id = list->boundText().toLongLong(&ok);
    return QString::number(ok ? id : 0);
}
} // namespace

ReportSelectionForm::ReportSelectionForm(const Layout &layout, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmReports"));
    setWindowTitle(QStringLiteral("فرم گزارشات کلي باسکول"));
    // A fixed dialog owned by the main window: no minimise or maximise
    // button, no task bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips::toPixels(8400), twips::toPixels(plateTop(int(layout.filters.size())) + 3100));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    buildControls(layout);
    load();
}

void ReportSelectionForm::buildControls(const Layout &layout) {
    for (const char *sql : layout.sources) {
        sqls.append(sql);
        Adodcs.append(new DataControl(QStringLiteral("Adodc%1").arg(Adodcs.size() + 1), this));
    }

    auto list = [this](const char *name, DataCombo::Style style, DataControl *rows, const char *shown,
                       const char *handed) {
        auto *c = new DataCombo(QLatin1String(name), style, this);
        c->setRowSource(rows);
        c->setListField(QLatin1String(shown));
        c->setBoundColumn(QLatin1String(handed));
        return c;
    };
    DataCombo4 = list("DataCombo4", DataCombo::PickOnly, Adodcs.at(0), "ReportName", "RptName");
    for (const FilterList &f : layout.filters) {
        filterLists.append(list(f.list, DataCombo::Editable, Adodcs.at(f.rows), f.shown, f.handed));
        pieces.append(f.piece);
    }

    MaskEdBox1 = dateBox(QStringLiteral("MaskEdBox1"), this);
    MaskEdBox2 = dateBox(QStringLiteral("MaskEdBox2"), this);

    Txt_Pelak = new QLineEdit(this);
    Txt_Pelak->setObjectName(QStringLiteral("Txt_Pelak"));
    Txt_Pelak->setMaxLength(layout.plateDigits);
    Txt_Pelak->setAlignment(Qt::AlignCenter);
    Txt_Pelak->setStyleSheet(QStringLiteral("QLineEdit { background-color: #C0FFC0; color: #FF8000; }"));
    installNumberFilter(Txt_Pelak);

    Lbl_Report = label(QStringLiteral("Lbl_Report"), QStringLiteral("انتخاب نوع گزارش"), this);
    Lbl_FromDate = label(QStringLiteral("Lbl_FromDate"), QStringLiteral("از تاريخ "), this);
    Lbl_ToDate = label(QStringLiteral("Lbl_ToDate"), QStringLiteral("تا تاريخ "), this);
    QList<QLabel *> filterLabels;
    for (const FilterList &f : layout.filters)
        filterLabels.append(label(QLatin1String(f.label), QString::fromUtf8(f.caption), this));
    Lbl_Pelak = label(QStringLiteral("Lbl_Pelak"), QStringLiteral("ورود شماره پلاک"), this);
    Lbl_Pelak_t = label(QStringLiteral("Lbl_Pelak_t"), QStringLiteral("فقط اعداد از چپ به راست"), this);
    Lbl_Note = label(QStringLiteral("Lbl_Note"),
                     QStringLiteral("توجه : در صورتي که نيازي به فيلتر شدن هر يک از موارد فوق نيست جلوي آنرا "
                                    "خالي بگذاريد توجه نماييد فقط ورود تاريخ الزامي است"),
                     this);
    Lbl_Note->setWordWrap(true);
    Lbl_Note->setStyleSheet(QStringLiteral("color: #C00000;"));

    Print_Btn = button(QStringLiteral("Print_Btn"), QStringLiteral("تهيه گزارش"), this);
    exitButton = button(QStringLiteral("exit"), QStringLiteral("خـــــروج"), this);
    XPButton1 = button(QStringLiteral("XPButton1"), QStringLiteral("راهنما"), this);

    // Labels stand on the right of their boxes.
    const int labelLeft = 6000, labelWidth = 2100, boxLeft = 600, boxWidth = 5300, h = 380;
    auto row = [&](QLabel *l, QWidget *box, int top) {
        place(l, labelLeft, top, labelWidth, h);
        place(box, boxLeft, top, boxWidth, h);
    };
    row(Lbl_Report, DataCombo4, 300);
    place(Lbl_FromDate, labelLeft, 800, labelWidth, h);
    place(MaskEdBox1, 4200, 800, 1700, h);
    place(Lbl_ToDate, 2400, 800, 1700, h);
    place(MaskEdBox2, boxLeft, 800, 1700, h);
    for (int i = 0; i < filterLists.size(); ++i)
        row(filterLabels.at(i), filterLists.at(i), kFirstFilterTop + kRowStep * i);
    const int pelakTop = plateTop(int(filterLists.size()));
    place(Lbl_Pelak, labelLeft, pelakTop, labelWidth, h);
    place(Txt_Pelak, 3900, pelakTop, 2000, h);
    place(Lbl_Pelak_t, boxLeft, pelakTop, 3200, h);
    place(Lbl_Note, boxLeft, pelakTop + 600, labelLeft + labelWidth - boxLeft, 900);
    place(Print_Btn, 5700, pelakTop + 1900, 2400, 600);
    place(XPButton1, 3000, pelakTop + 1900, 2400, 600);
    place(exitButton, 300, pelakTop + 1900, 2400, 600);

    connect(Print_Btn, &QPushButton::clicked, this, &ReportSelectionForm::onPrint);
    connect(exitButton, &QPushButton::clicked, this, &ReportSelectionForm::onExit);
    connect(XPButton1, &QPushButton::clicked, this, &ReportSelectionForm::onHelp);
}

void ReportSelectionForm::load() {
    // Every list is read even when one fails (the others still serve); the
    // operator is told once and the window stays open.
    bool failed = false;
    for (int i = 0; i < Adodcs.size(); ++i) {
        try {
            Adodcs.at(i)->setConnectionString(shared().ConnStr);
            Adodcs.at(i)->setRecordSource(QLatin1String(sqls.at(i)));
            Adodcs.at(i)->refresh();
        } catch (const std::exception &) {
            failed = true;
        }
    }
    MaskEdBox1->setText(ShamsiTodayText());
    MaskEdBox2->setText(ShamsiTodayText());
    if (failed)
        seam::message(this, QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است "),
                      QStringLiteral("خطا"), seam::Icon::Critical);
}

void ReportSelectionForm::onPrint() {
    const QString reportFile = DataCombo4->boundText();
    if (reportFile.isEmpty()) {
        seam::message(this, QStringLiteral("لطفا نوع گزارش را انتخاب نماييد "), QStringLiteral("توجه"),
                      seam::Icon::Critical);
        return;
    }

    // Everything is read before anything is handed over: a box that cannot be
    // read leaves the hand-over values as they were.
    qint32 from = 0, to = 0;
    QString plate;
    const bool hasPlate = !Txt_Pelak->text().isEmpty();
    if (!readDay(MaskEdBox1, &from) || !readDay(MaskEdBox2, &to) ||
        (hasPlate && !plateNumber(Txt_Pelak->text(), &plate))) {
        seam::message(this, QStringLiteral(" وارد کردن فيلدهاي تاريخ ضروري است "), QStringLiteral("خطا"),
                      seam::Icon::Critical);
        return;
    }
    FromNum = from;
    ToNum = to;
    if (!daysAccepted())
        return;

    SharedState &s = shared();
    s.ReportFromDate = MaskEdBox1->displayText();
    s.ReportToDate = MaskEdBox2->displayText();
    s.ReportFile = reportFile;

    QString formula = QStringLiteral(" {QrMain.Tarikh} >= ") + QString::number(FromNum) +
                      QStringLiteral(" and {QrMain.Tarikh} <= ") + QString::number(ToNum);
    if (hasPlate)
        formula += QStringLiteral(" and  {QrMain.Khodroid} = ") + plate;
    for (int i = 0; i < filterLists.size(); ++i)
        if (!filterLists.at(i)->text().isEmpty())
            formula += QLatin1String(pieces.at(i)) + boundId(filterLists.at(i));
    formula += formulaEnd();
    s.ReportFormula = formula;

    s.IsGhabzPrint = false;
    if (windows().waiting)
        windows().waiting(this);
}

void ReportSelectionForm::onHelp() {
    seam::openPage(programFolder::file(QStringLiteral("Help/Reports.htm")));
}

void ReportSelectionForm::onExit() { close(); }
