// The settings window's port and indicator tab: the indicator model and the
// serial port parameters of the link to it, written into the settings row.
// They are read only at start, so a save ends the program.

#include "admin/admin_windows.h"
#include "admin/settings/frm_setting.h"
#include "admin/settings/setting_common.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/install_settings.h"
#include "platform/seams.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using setting::place;

namespace {
// Unnamed right-aligned caption. It is used beside every list and every stored-value label.
QLabel *caption(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Starts with index -1 so that no item is chosen until the operator picks one. onPortSetting reads
// an empty current text as "keep this field as stored".
QComboBox *list(const QString &name, const QStringList &items, QWidget *parent) {
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// Named, empty label that is filled later. Label14 is filled by showPortSettings.
QLabel *shown(const QString &name, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

// Creates DataCombo1, Combo1 to Combo5, Label7, Label14, Label19 and both buttons, which
// showPortSettings and onPortSetting read, and places them in twips through place. The right side
// holds the choices and the left side the stored values.
void FrmSetting::buildPortTab(QWidget *page) {
    // The model list and the five port lists on the right.
    constexpr int listLeft = 5000, listWidth = 2300, captionLeft = 7400, captionWidth = 1600;
    place(caption(QStringLiteral("انتخاب نمايشگر "), page), captionLeft, 200, captionWidth, 380);
    // Lists FarsiIndicator from Adodc4's rows and binds ID. onPortSetting stores the shown text as
    // the model name and uses boundText as the model's id.
    DataCombo1 = new DataCombo(QStringLiteral("DataCombo1"), DataCombo::PickOnly, page);
    DataCombo1->setRowSource(Adodc4);
    DataCombo1->setListField(QStringLiteral("FarsiIndicator"));
    DataCombo1->setBoundColumn(QStringLiteral("ID"));
    place(DataCombo1, 3300, 200, 4000, 380);

    // The hint names the support telephone of the installation; without one
    // it has nothing to offer and is left out.
    const QString support = InstallSettings::load().supportTelephone.trimmed();
    // The number keeps its own left-to-right order inside the line.
    auto *hint = new QLabel(QStringLiteral("در صورتي که نمايشگر شما در ليست وجود ندارد با شماره ") + QChar(0x2066) +
                                support + QChar(0x2069) + QStringLiteral(" تماس بگيريد"),
                            page);
    hint->setObjectName(QStringLiteral("Lbl_SupportHint"));
    hint->setWordWrap(true);
    // Hidden when the trimmed support number is empty.
    hint->setVisible(!support.isEmpty());
    place(hint, 3300, 620, 5700, 400);

    // Ports 1 to 25 as text, built by a lambda that runs in place.
    Combo2 = list(
        QStringLiteral("Combo2"),
        [] {
            QStringList ports;
            for (int n = 1; n <= 25; ++n)
                ports << QString::number(n);
            return ports;
        }(),
        page);
    Combo1 =
        list(QStringLiteral("Combo1"),
             {QStringLiteral("110"), QStringLiteral("300"), QStringLiteral("1200"), QStringLiteral("2400"),
              QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
              QStringLiteral("19200"), QStringLiteral("28800"), QStringLiteral("38400"),
              QStringLiteral("57600"), QStringLiteral("76800"), QStringLiteral("115200"),
              QStringLiteral("230400"), QStringLiteral("460800"), QStringLiteral("921600")},
             page);
    Combo3 =
        list(QStringLiteral("Combo3"), {QStringLiteral("n"), QStringLiteral("E"), QStringLiteral("O")}, page);
    Combo4 = list(QStringLiteral("Combo4"), {QStringLiteral("8"), QStringLiteral("7")}, page);
    Combo5 = list(QStringLiteral("Combo5"), {QStringLiteral("1"), QStringLiteral("1.5")}, page);
    // Caption texts paired with their lists in screen order. This order differs from the write
    // order in onPortSetting.
    const std::pair<QComboBox *, const char *> rows[] = {{Combo2, "ComPort :"},
                                                         {Combo1, "BuadRate :"},
                                                         {Combo3, "Parity :"},
                                                         {Combo4, "Data Bit :"},
                                                         {Combo5, "Stop Bit  :"}};
    // Rows land at 1150, 1600, 2050, 2500 and 2950. After the loop top is 3400, so the save button
    // below sits at 3500.
    int top = 1150;
    for (const auto &[combo, text] : rows) {
        place(combo, listLeft, top, listWidth, 360);
        place(caption(QString::fromLatin1(text), page), captionLeft, top, captionWidth, 360);
        top += 450;
    }

    Btn_PortSetting = new QPushButton(QStringLiteral(" ثبت تنظيمات"), page);
    Btn_PortSetting->setObjectName(QStringLiteral("Btn_PortSetting"));
    place(Btn_PortSetting, listLeft, top + 100, listWidth, 480);
    Btn_AddIndicator = new QPushButton(page);
    Btn_AddIndicator->setObjectName(QStringLiteral("Btn_AddIndicator"));
    Btn_AddIndicator->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Btn_AddIndicator->setToolTip(QStringLiteral("افزودن نمايشگر جديد به ليست"));
    // Sits just left of the model list, whose left edge is 3300 (2700 + 500 = 3200).
    place(Btn_AddIndicator, 2700, 200, 500, 380);

    // What is stored now, on the left.
    place(caption(QStringLiteral("نمايشگر انتخاب شده ي فعلي"), page), 100, 1150, 4600, 360);
    Label7 = shown(QStringLiteral("Label7"), page);
    place(Label7, 100, 1550, 4600, 360);
    place(caption(QStringLiteral("Port Settings : "), page), 2900, 2150, 1800, 360);
    Label14 = shown(QStringLiteral("Label14"), page);
    place(Label14, 100, 2150, 2700, 360);
    place(caption(QStringLiteral("ComPort :"), page), 2900, 2600, 1800, 360);
    Label19 = shown(QStringLiteral("Label19"), page);
    place(Label19, 100, 2600, 2700, 360);

    connect(Btn_PortSetting, &QPushButton::clicked, this, &FrmSetting::onPortSetting);
    connect(Btn_AddIndicator, &QPushButton::clicked, this, &FrmSetting::onAddIndicator);
}

// Joins four fields of Adodc2's current row with commas, for example "9600,n,8,1". A null field
// gives an empty piece, so the commas always stay. ComPort is not part of this text.
void FrmSetting::showPortSettings() {
    Recordset &rs = Adodc2->recordset();
    auto text = [&rs](const char *field) {
        const QVariant v = rs.field(QString::fromLatin1(field));
        return v.isNull() ? QString() : rs.text(QString::fromLatin1(field));
    };
    Label14->setText(text("BaudRate") + QLatin1Char(',') + text("Parity") + QLatin1Char(',') +
                     text("Databit") + QLatin1Char(',') + text("Stopbit"));
}

void FrmSetting::onPortSetting() {
    const QString model = DataCombo1->text();
    // Parallel arrays: ports[i] writes fields[i], so Combo2 writes ComPort and Combo1 writes
    // BaudRate. Reordering one array without the other would store values under the wrong fields.
    QComboBox *const ports[] = {Combo1, Combo3, Combo4, Combo5, Combo2};
    const char *const fields[] = {"BaudRate", "Parity", "Databit", "Stopbit", "ComPort"};
    // When neither the model nor any of the five lists has a choice, the method returns before
    // touching the row.
    bool anyChoice = !model.isEmpty();
    for (QComboBox *c : ports)
        anyChoice = anyChoice || !c->currentText().isEmpty();
    if (!anyChoice)
        return;

    Recordset &row = Adodc2->recordset();
    try {
        if (!model.isEmpty()) {
            row.setField(QStringLiteral("WIndicatorName"), model);
            // The bound value is the model's id; only a whole number goes
            // into the query.
            bool isNumber = false;
            // A bound text that is not a whole number throws before any query is built. For
            // example, "12" passes and "" or "x" throws.
            const qint64 id = DataCombo1->boundText().toLongLong(&isNumber);
            if (!isNumber)
                throw DataError(QStringLiteral("the chosen model has no id"));
            Adodc5->setRecordSource(QStringLiteral("select * from TblIndicators   where id=") +
                                    QString::number(id));
            Adodc5->refresh();
            Recordset &chosen = Adodc5->recordset();
            // A model id with no row throws. The catch below cancels the edits already set on the
            // row, such as WIndicatorName.
            if (chosen.isEmpty())
                throw DataError(QStringLiteral("no model %1").arg(id));
            // Copies the model's id, StartWeight, CountNum and Sign into the settings row
            // alongside its name.
            row.setField(QStringLiteral("WIndicatorID"), chosen.field(QStringLiteral("ID")));
            row.setField(QStringLiteral("SW"), chosen.field(QStringLiteral("StartWeight")));
            row.setField(QStringLiteral("CN"), chosen.field(QStringLiteral("CountNum")));
            row.setField(QStringLiteral("Sgn"), chosen.field(QStringLiteral("Sign")));
        }
        // Lists left unchosen keep their stored values. For example, choosing only a baud rate
        // changes only BaudRate.
        for (int i = 0; i < 5; ++i)
            if (!ports[i]->currentText().isEmpty())
                row.setField(QString::fromLatin1(fields[i]), ports[i]->currentText());
        row.update();
    } catch (const DataError &) {
        // Nothing of this save is stored, neither now nor by a later save of
        // the company tab.
        row.cancelUpdate();
        // Any DataError from the model lookup or from update ends here, with the row's edits
        // cancelled and no restart.
        seam::message(this,
                      QStringLiteral("خطايي در باز کردن پورت اتفاق افتاده است شماره پورت را بررسي کنيد"),
                      QStringLiteral("خطا"), seam::Icon::Critical);
        return;
    }
    // Only runs after update succeeded. A failed re-read leaves the labels stale but still reaches
    // the message and the end of the program.
    try {
        Adodc2->refresh();
        showPortSettings();
    } catch (const DataError &) {
        // Stored already; the program ends below and the next start reads it.
    }
    seam::message(
        this,
        QStringLiteral("تغييرات با موفقيت ثبت شد براي شناسايي نمايشگر برنامه بسته خواهد شد . لطفا مجددا "
                       "برنامه را اجرا نماييد"),
        QStringLiteral("توجه"), seam::Icon::Information);
    // Reached on every successful update, even when the refresh above failed.
    seam::endProgram();
}

void FrmSetting::onAddIndicator() {
    // The indicator tool re-reads this window's model list (Adodc4 and
    // DataCombo1) after it added a model or replaced the library.
    openIndicatorTool(this);
}
