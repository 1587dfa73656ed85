#include "edition1/frm_define.h"

#include "admin/definitions/define_common.h"
#include "admin/definitions/empty_weight_tab.h"
#include "edition1/named_tab.h"
#include "platform/data_control.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "station/shared_state.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace edition1 {

namespace {
const EmptyWeightPlate kFiveDigitPlate = {
    5, " پلاك را به صورت يك عدد 5 رقمي وارد نماييد و وزن را هم وارد كنيد", "Btn_saveempty"};
} // namespace

FrmDefine::FrmDefine(QWidget *parent) : QWidget(parent) {
    define::setUpWindow(this, 9030);

    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);

    XTab1 = new QTabWidget(this);
    XTab1->setObjectName(QStringLiteral("XTab1"));
    define::place(XTab1, 0, 0, 9030, 6750);
    auto page = [this](const char *caption) { return define::addPage(XTab1, caption); };
    m_goods = new NamedTab(namedTabs::Goods, page(namedTabs::Goods.caption), Adodc1, IsNew);
    m_customers = new NamedTab(namedTabs::Customers, page(namedTabs::Customers.caption), Adodc2, IsNew);
    m_emptyWeights = new EmptyWeightTab(page(" تعريف وزن خالي بار "), Adodc3, IsNew, kFiveDigitPlate);

    // Help and close lie on the window itself, reachable on every tab.
    XPButton1 = define::button(QStringLiteral("XPButton1"), QStringLiteral("راهنما"), this);
    define::place(XPButton1, 1550, 6150, 1300, 450);
    Btn_exit = define::button(QStringLiteral("Btn_exit"), QStringLiteral("خـــــروج"), this);
    define::place(Btn_exit, 150, 6150, 1300, 450);
    XPButton1->raise();
    Btn_exit->raise();

    connect(XTab1, &QTabWidget::currentChanged, this, &FrmDefine::onTabChanged);
    connect(XPButton1, &QPushButton::clicked, this, &FrmDefine::onHelp);
    connect(Btn_exit, &QPushButton::clicked, this, &FrmDefine::onExit);

    load();
}

void FrmDefine::load() {
    SharedState &s = shared();
    // Every list is read even when one fails; the operator is told once.
    const bool failed = define::readFailed({
        [&] { m_goods->load(s.ConnStr); },
        [&] { m_customers->load(s.ConnStr); },
        [&] { m_emptyWeights->load(s.ConnStr); },
    });

    m_emptyWeights->setWeightWritable(s.CanEnterWeight != 0);

    // Nothing left pending from an earlier opening may be picked up.
    s.NewKalaID = 0;
    s.NewMoshtariID = 0;

    if (failed)
        define::showDataFailure(this);
}

void FrmDefine::onTabChanged() {
    m_goods->onCancel();
    m_customers->onCancel();
    m_emptyWeights->onCancel();
}

void FrmDefine::onHelp() { seam::openPage(programFolder::file(QStringLiteral("Help/Define.htm"))); }

void FrmDefine::onExit() { close(); }

void FrmDefine::closeEvent(QCloseEvent *e) {
    // A name saved here reaches only the window that opened this one; what
    // its timer has not taken yet it takes now, and nothing stays pending.
    handOffsAtClose(parentWidget());
    QWidget::closeEvent(e);
}

} // namespace edition1
