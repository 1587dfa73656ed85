#include "edition1/named_tab.h"

#include "admin/definitions/define_common.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/int_range.h"
#include "platform/row_by_key.h"
#include "platform/seams.h"
#include "station/shared_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace edition1 {

namespace namedTabs {

// clang-format off
const NamedTabSpec Goods = {
    "تعريف کالا", "kalaid", "kalaname",
    "select * from tblkala   order by kalaname collate PERSIAN ",
    "select * from tblkala  order by kalaname collate PERSIAN",
    "اطلاعات مربوط به کالا حتما بايد وارد شود ",
    "توجه : تغيير و ويرايش نام كالا باعث تغيير نام كالا ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_kala", "نام كالا", "Txt_kala", 255,
    "Btn_Addkala", "Btn_Savekala", "Btn_Editkala", "Btn_cancelkala",
    &SharedState::NewKalaID};

const NamedTabSpec Customers = {
    "تعريف مشتري", "moshtariid", "moshtariname",
    "select * from tblmoshtari   order by moshtariname collate PERSIAN ",
    "select * from tblmoshtari  order by moshtariname collate PERSIAN",
    "اطلاعات مربوط به مشتري حتما بايد وارد شود ",
    "توجه : تغيير و ويرايش نام مشتري باعث تغيير نام مشتري ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_moshtari", "نام مشتري", "Txt_moshtari", 0,
    "Btn_Addmoshtari", "Btn_Savemoshtari", "Btn_Editmoshtari", "Btn_cancelmoshtari",
    &SharedState::NewMoshtariID};
// clang-format on

} // namespace namedTabs

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

NamedTab::NamedTab(const NamedTabSpec &spec, QWidget *page, DataControl *source, bool &isNew)
    : QObject(page), m_spec(spec), m_source(source), m_isNew(isNew), m_page(page) {
    using namespace define;
    // The grid on the left under its caption button; the name box, the
    // warning line and the buttons on the right.
    // The grid ends a little before the row of buttons begins (4350).
    constexpr int gridLeft = 100, gridWidth = 4150;
    m_grid = grid(u(spec.gridName), page, source, {{u(spec.nameCaption), u(spec.nameField), gridWidth - 100}},
                  gridWidth);
    place(new QPushButton(u(spec.nameCaption), page), gridLeft, 100, gridWidth, 360);

    m_name = box(u(spec.nameBox), spec.nameMaxLength > 0 ? spec.nameMaxLength : 32767, page);
    place(m_name, 4600, 300, 3000, 380);
    place(label(u(spec.nameCaption), page), 7700, 300, 1150, 380);
    auto *warning = new QLabel(u(spec.warning), page);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #FF0000;"));
    place(warning, 4600, 1000, 4250, 800);

    m_buttons = editButtons(page, u(spec.newButton), u(spec.saveButton), u(spec.editButton),
                            u(spec.cancelButton), QStringLiteral("اصـــلاح "), 7800);

    connectEditCycle(m_buttons, this);
}

void NamedTab::load(const QString &connStr) {
    define::loadToLastRow(m_source, connStr, u(m_spec.loadSource));
}

void NamedTab::setState(State s) {
    m_state = s;
    const bool browsing = s == State::Browse;
    m_grid->setEnabled(browsing);
    m_buttons.setBrowsing(browsing);
    m_name->setEnabled(!browsing);
}

void NamedTab::onNew() {
    m_grid->setEnabled(false);
    try {
        Recordset &rs = m_source->recordset();
        if (!rs.isEmpty())
            rs.moveLast();
    } catch (const DataError &) {
        // No list to read (the data file failed at the load).
    }
    m_isNew = true;
    setState(State::New);
    m_name->clear();
    m_name->setFocus();
}

void NamedTab::onEdit() {
    QWidget *parent = m_page->window();
    QString name;
    try {
        Recordset &rs = m_source->recordset();
        if (rs.isEmpty() || rs.position() < 0)
            return;
        if (!define::mayEdit(parent))
            return;
        // The reserved row "-" that new receipts name.
        if (rs.field(u(m_spec.keyField)).toLongLong() == 1) {
            seam::message(parent, QStringLiteral("اين گزينه قابل تغيير نيست"), define::title(),
                          seam::Icon::Information);
            return;
        }
        const QVariant v = rs.field(u(m_spec.nameField));
        name = v.isNull() ? QString() : v.toString();
        m_editKey = storedInt64(rs.field(u(m_spec.keyField))).value_or(0);
    } catch (const DataError &) {
        define::showDataFailure(parent);
        return;
    }
    m_isNew = false;
    setState(State::Edit);
    m_name->setText(name);
    m_name->setFocus();
}

void NamedTab::onSave() {
    QWidget *parent = m_page->window();
    const QString name = m_name->text();
    // A name of blanks only would be stored as an empty name: it is refused
    // like an empty box.
    if (name.trimmed().isEmpty()) {
        seam::message(parent, u(m_spec.emptyMessage), define::title(), seam::Icon::Critical);
        return;
    }

    Recordset &rs = m_source->recordset();
    qint32 key = 0;
    try {
        // Adding, or writing into the row being edited, found by its key:
        // after a failed write the list is read again, and rows that another
        // program added or deleted meanwhile may have moved it.
        if (m_isNew)
            rs.addNew();
        else if (!moveToKey(*m_source, u(m_spec.keyField), m_editKey))
            throw DataError(QStringLiteral("the row being edited is no longer stored"),
                            DataError::Cause::RowGone);
        rs.setField(u(m_spec.nameField), name.trimmed());
        rs.update();
        key = static_cast<qint32>(rs.field(u(m_spec.keyField)).toLongLong());
    } catch (const DataError &e) {
        // Nothing was stored: the tab keeps its state and its box.
        rs.cancelUpdate();
        define::showDataFailure(parent, e.cause());
        return;
    }
    // After an edit as after an add: the window that asked selects the row.
    shared().*(m_spec.handOff) = key;
    setState(State::Browse);
    try {
        // The list stands on the row just saved, wherever its name puts it:
        // that is the row the grid shows chosen and the next Edit changes.
        m_source->setRecordSource(u(m_spec.savedSource));
        m_source->refresh();
        moveToKey(*m_source, u(m_spec.keyField), key);
    } catch (const DataError &) {
        define::showDataFailure(parent);
    }
}

void NamedTab::onCancel() {
    setState(State::Browse);
    m_name->clear();
}

} // namespace edition1
