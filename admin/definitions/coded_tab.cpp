#include "admin/definitions/coded_tab.h"

#include "admin/definitions/define_common.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/int_range.h"
#include "platform/row_by_key.h"
#include "platform/seams.h"
#include "station/common/number_filter.h"
#include "station/shared_state.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace codedTabs {

// clang-format off
// One group of values per line of a tab's tables.

const CodedTabSpec Goods = {
    "ثبت کالا", "tblkala", "kalaid", "kalaname", "kalaCode", "Ghaymat", CodedTabSpec::Third::Text,
    /*zeroWhenEmpty*/ true, /*enterChain*/ true, /*cancelRereads*/ false,
    "select * from tblkala   order by kalacode ", "select * from tblkala  order by kalacode ",
    "select * from tblkala  order by kalacode", "select * from tblkala where kalacode=",
    "اطلاعات مربوط به کالا حتما بايد به صورت كامل وارد شود ", "کالا با چنين کدي قبلا ثبت شده است ",
    "توجه : تغيير و ويرايش نام كالا باعث تغيير نام كالا ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_kala", "نام كالا", "كد كالا", "XPButton1",
    "Txt_kala", "Code_kala", "Txt_Ghymat",
    "نام كالا", "كد كالا", "قيمت واحد كالا-ريال", 10,
    "Btn_Addkala", "Btn_Savekala", "Btn_Editkala", "Btn_cancelkala",
    &SharedState::NewKalaID};

const CodedTabSpec Customers = {
    "ثبت مشتري", "tblmoshtari", "moshtariid", "moshtariname", "moshtaricode", "Mobile",
    CodedTabSpec::Third::Number,
    /*zeroWhenEmpty*/ true, /*enterChain*/ true, /*cancelRereads*/ false,
    "select * from tblmoshtari   order by moshtaricode ", "select * from tblmoshtari  order by moshtaricode ",
    "select * from tblmoshtari  order by moshtaricode", "select * from tblmoshtari where moshtaricode=",
    "اطلاعات مربوط به مشتري حتما بايد به صورت كامل وارد شود ", "مشتري با چنين کدي قبلا ثبت شده است ",
    "توجه : تغيير و ويرايش نام مشتري باعث تغيير نام مشتري ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_moshtari", "نام مشتري", "كد مشتري", nullptr,
    "Txt_moshtari", "Code_moshtari", "Tel_moshtari",
    "نام مشتري", "كد مشتري", "تلفن همراه", 11,
    "Btn_Addmoshtari", "Btn_Savemoshtari", "Btn_Editmoshtari", "Btn_cancelmoshtari",
    &SharedState::NewMoshtariID};

const CodedTabSpec Drivers = {
    " ثبت راننده ", "tblRanande", "Ranandeid", "RanandeName", "RanandeCode", "Mobile",
    CodedTabSpec::Third::Number,
    /*zeroWhenEmpty*/ false, /*enterChain*/ false, /*cancelRereads*/ false,
    "select * from  tblRanande order by RanandeCode ", "select * from tblRanande  order by RanandeCode ",
    "select * from tblRanande  order by RanandeCode", "select * from tblRanande where RanandeCode=",
    "اطلاعات مربوط به راننده حتما بايد به صورت كامل وارد شود ", "راننده با چنين کدي قبلا ثبت شده است ",
    "توجه : تغيير و ويرايش نام راننده باعث تغيير نام راننده ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_ranande", "نام راننده", "كد راننده", nullptr,
    "Txt_ranande", "Code_ranande", "Tel_ranande",
    "نام راننده", "كد راننده", "تلفن همراه", 11,
    "Btn_Addranande", "Btn_saveranande", "Btn_Editranande", "Btn_cancelranande",
    &SharedState::NewRanandeID};

const CodedTabSpec Places = {
    " ثبت مبدا و مقصد ", "tblmabdamaghsad", "Mabdamaghsadid", "MabdamaghsadName", "MabdamaghsadCode", nullptr,
    CodedTabSpec::Third::None,
    /*zeroWhenEmpty*/ false, /*enterChain*/ false, /*cancelRereads*/ false,
    "select * from  tblmabdamaghsad order by mabdamaghsadCode ",
    "select * from tblmabdamaghsad  order by MabdamaghsadCode ",
    "select * from tblmabdamaghsad  order by MabdamaghsadCode",
    "select * from tblmabdamaghsad where MabdamaghsadCode=",
    "اطلاعات مربوط به مبدا و مقصد حتما بايد به صورت كامل وارد شود ", "مبدا يا مقصد با چنين کدي قبلا ثبت شده است ",
    "توجه : تغيير و ويرايش نام مبدا و مقصد باعث تغيير نام مبدا و مقصد ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_mabdamaghsad", "نام مبدا/مقصد", "كد مبدا/مقصد", nullptr,
    "Txt_mabdamaghsad", "Code_mabdamaghsad", nullptr,
    "نام مبدا و مقصد", "كد مبدا و مقصد", nullptr, 0,
    "Btn_Addmabdamaghsad", "Btn_savemabdamaghsad", "Btn_editmabdamaghsad", "Btn_cancelmabdamaghsad",
    &SharedState::NewMabdamaghsadID};

const CodedTabSpec VehicleTypes = {
    " ثبت نوع خودرو", "tblkhodrotype", "KhodroID", "KhodroName", "KhodroCode", "TarefeTozin",
    CodedTabSpec::Third::Number,
    /*zeroWhenEmpty*/ false, /*enterChain*/ false, /*cancelRereads*/ true,
    "select * from  tblkhodrotype order by KhodroCode ", "select * from tblkhodrotype  order by KhodroCode ",
    "select * from tblkhodrotype  order by KhodroCode", "select * from tblkhodrotype where KhodroCode=",
    "نوع خودرو ، كد و تعرفه توزين را وارد نماييد", "خودرو با چنين کدي قبلا ثبت شده است ",
    "توجه : تغيير و ويرايش نوع خودرو باعث تغيير نوع خودرو ، در كليه قبض هاي ثبت شده ميشود",
    "Dtg_khodrotype", "نوع خودرو", "كد خودرو", nullptr,
    "Txt_khodro", "Code_khodro", "Txt_tarefe",
    "نوع خودرو", "كد خودرو", "حق توزين-ريال", 10,
    "Btn_AddKhodrotype", "Btn_SaveKhodrotype", "Btn_EditKhodrotype", "Btn_CancelKhodrotype",
    &SharedState::NewKhodroID};
// clang-format on

} // namespace codedTabs

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// A code is a whole number of at most this many digits: what its box holds.
constexpr int kCodeDigits = 6;
constexpr qint64 kLargestCode = 999999;

// Sends Enter in a box to a handler; every other key passes.
class EnterKey : public QObject {
public:
    EnterKey(QObject *parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};
} // namespace

CodedTab::CodedTab(const CodedTabSpec &spec, QWidget *page, DataControl *source, bool &isNew)
    : QObject(page), m_spec(spec), m_source(source), m_isNew(isNew), m_page(page) {
    using namespace define;
    // The grid on the left with its header buttons above it; the boxes,
    // the warning line and the buttons on the right.
    constexpr int gridLeft = 100, gridWidth = 4500, nameWidth = 3100, codeWidth = 1300;
    m_grid = grid(u(spec.gridName), page, source,
                  {{u(spec.nameHeader), u(spec.nameField), nameWidth},
                   {u(spec.codeHeader), u(spec.codeField), codeWidth}},
                  gridWidth);
    // Right to left: the name column stands at the grid's right edge.
    m_nameHeader = new QPushButton(u(spec.nameHeader), page);
    place(m_nameHeader, gridLeft + gridWidth - nameWidth - 30, 100, nameWidth, 360);
    m_codeHeader = new QPushButton(u(spec.codeHeader), page);
    if (spec.codeHeaderName)
        m_codeHeader->setObjectName(u(spec.codeHeaderName));
    place(m_codeHeader, gridLeft + gridWidth - nameWidth - codeWidth - 30, 100, codeWidth, 360);

    constexpr int boxLeft = 4800, boxWidth = 3000, labelLeft = 7900, labelWidth = 1350;
    m_name = box(u(spec.nameBox), 255, page);
    place(m_name, boxLeft, 300, boxWidth, 380);
    place(label(u(spec.nameLabel), page), labelLeft, 300, labelWidth, 380);
    m_code = box(u(spec.codeBox), kCodeDigits, page);
    place(m_code, boxLeft, 800, boxWidth, 380);
    place(label(u(spec.codeLabel), page), labelLeft, 800, labelWidth, 380);
    if (spec.third != CodedTabSpec::Third::None) {
        m_third = box(u(spec.thirdBox), spec.thirdMaxLength, page);
        place(m_third, boxLeft, 1300, boxWidth, 380);
        place(label(u(spec.thirdLabel), page), labelLeft, 1300, labelWidth, 380);
    }
    m_warning = new QLabel(u(spec.warning), page);
    m_warning->setWordWrap(true);
    place(m_warning, boxLeft, 1900, 4450, 800);

    m_buttons = editButtons(page, u(spec.newButton), u(spec.saveButton), u(spec.editButton),
                            u(spec.cancelButton), QStringLiteral("اصـــلاح "), 8150);

    connectEditCycle(m_buttons, this);

    // Keys: goods and customers run from the name box to the code box and on
    // to the third box with Enter; every numeric box takes digits only.
    if (spec.enterChain) {
        m_name->installEventFilter(new EnterKey(m_name, [this] { enterInNameBox(); }));
        installNumberFilter(m_code, [this] { return enterInCodeBox(); });
    } else {
        installNumberFilter(m_code);
    }
    if (m_third)
        installNumberFilter(m_third);
}

void CodedTab::load(const QString &connStr) {
    define::loadToLastRow(m_source, connStr, u(m_spec.loadSource));
}

void CodedTab::setState(State s) {
    m_state = s;
    const bool browsing = s == State::Browse;
    m_grid->setEnabled(browsing);
    m_buttons.setBrowsing(browsing);
    m_name->setEnabled(!browsing);
    m_code->setEnabled(s == State::New);
    if (m_third)
        m_third->setEnabled(!browsing);
}

bool CodedTab::enterInNameBox() {
    // While a row is edited its code box is locked: Enter goes on to the
    // third box instead.
    if (m_code->isEnabled())
        m_code->setFocus();
    else if (m_third)
        m_third->setFocus();
    return true;
}

bool CodedTab::enterInCodeBox() {
    if (m_third)
        m_third->setFocus();
    return true;
}

void CodedTab::show(const char *source) {
    m_source->setRecordSource(u(source));
    m_source->refresh();
}

QString CodedTab::textOf(const char *field) const {
    Recordset &rs = m_source->recordset();
    if (rs.field(u(field)).isNull())
        return QString();
    return rs.text(u(field));
}

void CodedTab::onNew() {
    m_grid->setEnabled(false);
    // The list is in code order: its last row holds the largest code.
    qint64 nextCode = 1;
    bool noNextCode = false;
    try {
        Recordset &rs = m_source->recordset();
        if (!rs.isEmpty()) {
            rs.moveLast();
            const QVariant last = rs.field(u(m_spec.codeField));
            // A largest code already at the end of the box's digits (a file
            // edited by hand may hold any number there) has no next code
            // that the box could hold: the operator types a free one.
            if (!last.isNull() && last.toDouble() >= double(kLargestCode))
                noNextCode = true;
            else
                nextCode = storedInt64(last).value_or(0) + 1;
        }
    } catch (const DataError &) {
        // No list to read (the data file failed at the load): start at 1.
    }
    m_isNew = true;
    setState(State::New);
    m_name->clear();
    m_code->setText(noNextCode ? QString() : QString::number(nextCode));
    if (m_third)
        m_third->setText(QStringLiteral("0"));
    m_name->setFocus();
    if (noNextCode)
        seam::message(m_page->window(),
                      QStringLiteral("كد بعد از بزرگترين كد ثبت شده بيش از شش رقم مي شود . لطفا يك كد "
                                     "آزاد را خودتان وارد نماييد"),
                      define::title(), seam::Icon::Exclamation);
}

void CodedTab::onEdit() {
    Recordset &rs = m_source->recordset();
    QString name, code, third;
    try {
        if (rs.isEmpty() || rs.position() < 0)
            return;
        if (!define::mayEdit(m_page->window()))
            return;
        const QVariant storedCode = rs.field(u(m_spec.codeField));
        if (!storedCode.isNull() && storedCode.toDouble() == 0) {
            seam::message(m_page->window(), QStringLiteral("اين گزينه قابل تغيير نيست"), define::title(),
                          seam::Icon::Information);
            return;
        }
        name = textOf(m_spec.nameField);
        code = textOf(m_spec.codeField);
        m_editKey = storedInt64(rs.field(u(m_spec.keyField))).value_or(0);
        if (m_third) {
            third = textOf(m_spec.thirdField);
            if (third.isEmpty() && m_spec.zeroWhenEmpty)
                third = QStringLiteral("0");
        }
    } catch (const DataError &) {
        define::showDataFailure(m_page->window());
        return;
    }
    m_isNew = false;
    setState(State::Edit);
    m_name->setText(name);
    m_code->setText(code);
    if (m_third)
        m_third->setText(third);
    m_name->setFocus();
}

void CodedTab::onSave() {
    QWidget *parent = m_page->window();
    const QString name = m_name->text();
    const QString codeText = m_code->text();
    const QString third = m_third ? m_third->text() : QString();

    // An empty box is incomplete input; so is a name of blanks only, and a
    // numeric box holding pasted text that is not a whole number.
    bool incomplete = name.isEmpty() || codeText.isEmpty() || (m_third && third.isEmpty());
    incomplete = incomplete || name.trimmed().isEmpty() || !define::isWholeNumber(codeText) ||
                 (m_third && !define::isWholeNumber(third));
    if (incomplete) {
        seam::message(parent, u(m_spec.emptyMessage), define::title(), seam::Icon::Critical);
        return;
    }
    // At most six digits: the value fits.
    const qint64 code = codeText.toLongLong();
    if (code == 0) {
        seam::message(parent, QStringLiteral("كد 0 قابل تغيير نيست"), define::title(), seam::Icon::Critical);
        return;
    }

    Recordset &rs = m_source->recordset();
    try {
        if (m_isNew) {
            m_source->setRecordSource(u(m_spec.codeSelection) + QString::number(code));
            m_source->refresh();
            if (!rs.isEmpty()) {
                seam::message(parent, u(m_spec.existsMessage), define::title(), seam::Icon::Critical);
                show(m_spec.refusedSource);
                return;
            }
            rs.addNew();
            rs.setField(u(m_spec.codeField), code);
        } else {
            // The row being edited, found by its key, not by its code: after
            // a failed write another program may have deleted it and given
            // its code to a new row, or changed its code. Its code box is
            // locked, so the code stays as the file holds it.
            show(m_spec.savedSource);
            if (!moveToKey(*m_source, u(m_spec.keyField), m_editKey))
                throw DataError(QStringLiteral("the row being edited is no longer stored"),
                                DataError::Cause::RowGone);
        }
        rs.setField(u(m_spec.nameField), name.trimmed());
        if (m_spec.third == CodedTabSpec::Third::Text)
            rs.setField(u(m_spec.thirdField), third);
        else if (m_spec.third == CodedTabSpec::Third::Number)
            rs.setField(u(m_spec.thirdField), third.toLongLong());
        rs.update();
    } catch (const DataError &e) {
        // Nothing was stored: the tab keeps its state and its boxes, and the
        // list shows the whole table again.
        rs.cancelUpdate();
        define::showDataFailure(parent, e.cause());
        try {
            show(m_spec.savedSource);
        } catch (const DataError &) {
        }
        return;
    }

    qint32 key = 0;
    try {
        key = static_cast<qint32>(rs.field(u(m_spec.keyField)).toLongLong());
        // The code box shows the code the edited row holds, should another
        // program have changed it meanwhile.
        if (!m_isNew)
            m_code->setText(textOf(m_spec.codeField));
    } catch (const DataError &) {
    }
    shared().*(m_spec.handOff) = key;
    setState(State::Browse);
    try {
        m_source->refresh();
        show(m_spec.savedSource);
        // The list stands on the row just saved, wherever its code puts it:
        // that is the row the grid shows chosen and the next Edit changes.
        moveToKey(*m_source, u(m_spec.keyField), key);
    } catch (const DataError &) {
        define::showDataFailure(parent);
    }
}

void CodedTab::onCancel() {
    setState(State::Browse);
    m_name->clear();
    m_code->clear();
    if (m_third)
        m_third->clear();
    if (m_spec.cancelRereads) {
        try {
            show(m_spec.savedSource);
        } catch (const DataError &) {
            // The list stays empty; the next Save or opening reads it again.
        }
    }
}
