#include "admin/definitions/empty_weight_tab.h"

#include "admin/definitions/define_common.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/int_range.h"
#include "platform/row_by_key.h"
#include "platform/seams.h"
#include "station/common/number_filter.h"
#include "station/common/number_reading.h"
#include "station/common/shamsi.h"
#include "station/shared_state.h"
#include "station/weighing/weighing_common.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include <algorithm>

namespace {
const QString kLoadSource = QStringLiteral("select * from QrFixWeight order by id ");
const QString kWholeList = QStringLiteral("select * from QrFixWeight  order by id");
const QString kPlateSelection = QStringLiteral("select * from QrFixWeight  where PelakID=");
const QString kKey = QStringLiteral("id");

QString duplicatePlateText() {
    return QStringLiteral("پلاك وارد شده تكراري است جهت تغيير وزن خالي از دكمه اصلاح وزن استفاده نماييد");
}
} // namespace

const EmptyWeightPlate SevenDigitPlate = {
    7, " پلاك را به صورت يك عدد 7 رقمي از چپ به راست  وارد نماييد و وزن را هم وارد كنيد", "Btn_Saveempty"};

EmptyWeightTab::EmptyWeightTab(QWidget *page, DataControl *source, bool &isNew, const EmptyWeightPlate &plate)
    : QObject(page), m_source(source), m_isNew(isNew), m_plate(plate), m_page(page) {
    using namespace define;
    constexpr int gridLeft = 100, weightWidth = 1800;
    // Right to left, the boxes and buttons keep their distance from the tab
    // control's right edge, whatever the width of the window it fills (the
    // places below are those of a tab control 9390 twips wide).
    int right = 0;
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            right = twips::fromPixels(tabs->width()) - 9390;
            break;
        }
    // In a narrower tab control the plate column gives up what the buttons
    // move left, so that the grid ends before the button row begins.
    const int narrower = std::min(right, 0);
    const int plateWidth = 2600 + narrower, gridWidth = 4500 + narrower;
    Dtg_empty = grid(QStringLiteral("Dtg_empty"), page, source,
                     {{QStringLiteral("شماره پلاک"), QStringLiteral("PelakID"), plateWidth},
                      {QStringLiteral("وزن خالي"), QStringLiteral("EmptyWeight"), weightWidth}},
                     gridWidth);
    // The captions above the columns are buttons that do nothing.
    place(new QPushButton(QStringLiteral("شماره پلاک"), page), gridLeft + gridWidth - plateWidth - 30, 100,
          plateWidth, 360);
    place(new QPushButton(QStringLiteral("وزن خالي"), page),
          gridLeft + gridWidth - plateWidth - weightWidth - 30, 100, weightWidth, 360);

    auto *plateLabel = label(QStringLiteral("شماره پلاک"), page);
    plateLabel->setAlignment(Qt::AlignCenter);
    place(plateLabel, right + 5600, 250, 2600, 350);
    Txt_Pelak = box(QStringLiteral("Txt_Pelak"), plate.length, page);
    Txt_Pelak->setAlignment(Qt::AlignCenter);
    place(Txt_Pelak, right + 5600, 620, 2600, 400);
    auto *plateHint = label(QStringLiteral("فقط اعداد از چپ به راست"), page);
    plateHint->setAlignment(Qt::AlignCenter);
    place(plateHint, right + 5600, 1050, 2600, 350);

    // The weight box is limited to six typed characters by a validator, not
    // by a maximum length: the read-weight button must be able to put the
    // live weight text in unchanged, whatever its length, and a maximum
    // length would cut it.
    Txt_empty = new QLineEdit(page);
    Txt_empty->setObjectName(QStringLiteral("Txt_empty"));
    Txt_empty->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,6}$")), Txt_empty));
    Txt_empty->setAlignment(Qt::AlignCenter);
    Txt_empty->setStyleSheet(QStringLiteral("color: #FF8000;"));
    Txt_empty->setReadOnly(true);
    place(Txt_empty, right + 5600, 1600, 2600, 400);
    place(label(QStringLiteral("وزن خالي"), page), right + 8300, 1600, 900, 400);

    Btn_WReading = button(QStringLiteral("Btn_WReading"), QStringLiteral("خواندن وزن از باسكول"), page);
    place(Btn_WReading, right + 5600, 2150, 2600, 450);
    Btn_WReading->setEnabled(false);

    const EditButtons b =
        editButtons(page, QStringLiteral("Btn_Addempty"), QString::fromUtf8(plate.saveButtonName),
                    QStringLiteral("Btn_Editempty"), QStringLiteral("Btn_cancelempty"),
                    QStringLiteral("اصـــلاح وزن"), right + 8150);
    Btn_Addempty = b.add;
    Btn_Saveempty = b.save;
    Btn_Editempty = b.edit;
    Btn_cancelempty = b.cancel;

    installNumberFilter(Txt_Pelak);
    installNumberFilter(Txt_empty);

    connect(Btn_Addempty, &QPushButton::clicked, this, &EmptyWeightTab::onNew);
    connect(Btn_Editempty, &QPushButton::clicked, this, &EmptyWeightTab::onEdit);
    connect(Btn_WReading, &QPushButton::clicked, this, &EmptyWeightTab::onReadWeight);
    connect(Btn_Saveempty, &QPushButton::clicked, this, &EmptyWeightTab::onSave);
    connect(Btn_cancelempty, &QPushButton::clicked, this, &EmptyWeightTab::onCancel);
}

void EmptyWeightTab::load(const QString &connStr) { define::loadToLastRow(m_source, connStr, kLoadSource); }

void EmptyWeightTab::setWeightWritable(bool writable) { Txt_empty->setReadOnly(!writable); }

void EmptyWeightTab::show(const QString &source) {
    m_source->setRecordSource(source);
    m_source->refresh();
}

void EmptyWeightTab::browse() {
    m_state = State::Browse;
    Btn_WReading->setEnabled(false);
    Btn_Saveempty->setEnabled(false);
    Btn_Addempty->setEnabled(true);
    Btn_Editempty->setEnabled(true);
    Txt_Pelak->setEnabled(false);
    Txt_empty->setEnabled(false);
    Dtg_empty->setEnabled(true);
}

void EmptyWeightTab::onNew() {
    Dtg_empty->setEnabled(false);
    try {
        Recordset &rs = m_source->recordset();
        if (!rs.isEmpty())
            rs.moveLast();
    } catch (const DataError &) {
    }
    m_isNew = true;
    m_state = State::Adding;
    Btn_WReading->setEnabled(true);
    Btn_Saveempty->setEnabled(true);
    Btn_Addempty->setEnabled(false);
    Btn_Editempty->setEnabled(false);
    Txt_Pelak->setEnabled(true);
    Txt_empty->setEnabled(true);
    Txt_Pelak->clear();
    Txt_empty->clear();
    Txt_Pelak->setFocus();
}

void EmptyWeightTab::onEdit() {
    QString plate, weight;
    try {
        Recordset &rs = m_source->recordset();
        if (rs.isEmpty() || rs.position() < 0)
            return;
        auto textOf = [&rs](const QString &field) {
            return rs.field(field).isNull() ? QString() : rs.text(field);
        };
        plate = textOf(QStringLiteral("PelakID"));
        weight = textOf(QStringLiteral("EmptyWeight"));
        m_editKey = storedInt64(rs.field(kKey)).value_or(0);
    } catch (const DataError &) {
        define::showDataFailure(m_page->window());
        return;
    }
    Dtg_empty->setEnabled(false);
    m_isNew = false;
    m_state = State::Editing;
    Btn_WReading->setEnabled(true);
    Btn_Saveempty->setEnabled(true);
    Btn_Addempty->setEnabled(false);
    Btn_Editempty->setEnabled(false);
    Txt_Pelak->setEnabled(true);
    Txt_empty->setEnabled(true);
    Txt_Pelak->setText(plate);
    Txt_empty->setText(weight);
    Txt_empty->setFocus();
}

void EmptyWeightTab::onReadWeight() {
    // The live weight as the main window shows it, any text ("00000" when
    // the indicator is silent, "خطا" after a bad frame); Save checks it.
    if (services().liveWeightText)
        Txt_empty->setText(services().liveWeightText());
}

void EmptyWeightTab::onSave() {
    QWidget *parent = m_page->window();
    const QString plate = Txt_Pelak->text();
    const QString weightText = Txt_empty->text();
    // A pasted plate can hold other characters than digits; it is refused
    // like a short one.
    if (plate.isEmpty() || weightText.isEmpty() || plate.size() != m_plate.length ||
        !define::isWholeNumber(plate)) {
        seam::message(parent, QString::fromUtf8(m_plate.incompleteMessage), define::title(),
                      seam::Icon::Critical);
        return;
    }
    // The read-weight button copies any text of the live display ("خطا" as
    // well): only a number is stored as a weight.
    double weight = 0;
    if (!StrictNumber(weightText, &weight)) {
        seam::message(
            parent,
            QStringLiteral("وزن خالي بايد يك عدد باشد . وزن را دوباره از باسكول بخوانيد يا وارد كنيد"),
            define::title(), seam::Icon::Critical);
        return;
    }
    // The read-weight button copies a minus too; no vehicle weighs less
    // than nothing or more than the box holds.
    if (!weighing::isStorableWeight(weight)) {
        seam::message(parent, weighing::weightOutOfRangeText(), define::title(), seam::Icon::Critical);
        return;
    }
    const qint64 pelak = plate.toLongLong();

    Recordset &rs = m_source->recordset();
    qint64 key = 0;
    try {
        if (m_isNew) {
            show(kPlateSelection + QString::number(pelak));
            if (!rs.isEmpty()) {
                // The list stays on the stored row of that plate until a
                // Save or a Cancel shows the whole list again.
                seam::message(parent, duplicatePlateText(), define::title(), seam::Icon::Critical);
                return;
            }
            rs.addNew();
        } else {
            // The row being edited, found by its key: after a failed write
            // the list is read again, and rows that another program added or
            // deleted meanwhile may have moved it.
            if (!moveToKey(*m_source, kKey, m_editKey))
                throw DataError(QStringLiteral("the row being edited is no longer stored"),
                                DataError::Cause::RowGone);
            // One row per plate holds for a changed plate too: with a second
            // row of the same plate the weighing form would offer the older
            // weight. The row may keep its own plate. Unlike a new row's
            // refusal, the list stays as it is, the edited row in it. A row
            // deleted meanwhile is told as such, whoever holds its plate now.
            bool stored = false, plateTaken = false;
            {
                Database::Statement st(
                    m_source->database(),
                    QStringLiteral("select exists(select 1 from QrFixWeight where id = ?2), "
                                   "exists(select 1 from QrFixWeight where PelakID = ?1 "
                                   "and id <> ?2)"));
                st.bindAll({pelak, m_editKey});
                if (st.step()) {
                    stored = st.column(0).toLongLong() != 0;
                    plateTaken = st.column(1).toLongLong() != 0;
                }
            }
            if (!stored)
                throw DataError(QStringLiteral("the row being edited is no longer stored"),
                                DataError::Cause::RowGone);
            if (plateTaken) {
                seam::message(parent, duplicatePlateText(), define::title(), seam::Icon::Critical);
                return;
            }
        }
        rs.setField(QStringLiteral("PelakID"), pelak);
        rs.setField(QStringLiteral("EmptyWeight"), weight);
        rs.setField(QStringLiteral("EmptyDate"), ShamsiTodayText());
        rs.setField(QStringLiteral("EmptyTime"), seam::now().toString(QStringLiteral("HH:mm:ss")));
        rs.update();
        key = storedInt64(rs.field(kKey)).value_or(0);
    } catch (const DataError &e) {
        rs.cancelUpdate();
        define::showDataFailure(parent, e.cause());
        // Nothing was stored. A new row's list was narrowed to its plate:
        // show the whole list again. An edited row is found again by its key
        // by the next Save.
        if (m_isNew) {
            try {
                show(kWholeList);
                if (!rs.isEmpty())
                    rs.moveLast();
            } catch (const DataError &) {
            }
        }
        return;
    }

    browse();
    try {
        // The list stands on the row just saved, an edited one too: that is
        // the row the grid shows chosen and the next Edit changes.
        show(kWholeList);
        moveToKey(*m_source, kKey, key);
    } catch (const DataError &) {
        define::showDataFailure(parent);
    }
}

void EmptyWeightTab::onCancel() {
    browse();
    Txt_Pelak->clear();
    Txt_empty->clear();
    try {
        show(kWholeList);
    } catch (const DataError &) {
        // The list stays empty; the next Save or opening reads it again.
    }
}
