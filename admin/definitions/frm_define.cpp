/*
 * Builds the master-data window: one data control per list, a tab control that fills the window
 * with five coded tabs and the empty-weight tab, and an exit button. It then loads every list. All
 * the tabs hold a reference to the window's IsNew flag. Changing tabs cancels every tab's edit,
 * and closing the window hands pending values to the window that opened it.
 */
#include "admin/definitions/frm_define.h"

#include "admin/definitions/coded_tab.h"
#include "admin/definitions/define_common.h"
#include "admin/definitions/empty_weight_tab.h"
#include "platform/data_control.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "station/shared_state.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

FrmDefine::FrmDefine(QWidget *parent) : QWidget(parent) {
    // The window is 9390 twips wide, the same width as the tab control placed at 0,0 below, so the
    // tab control fills it.
    define::setUpWindow(this, 9390);

    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);
    Adodc4 = new DataControl(QStringLiteral("Adodc4"), this);
    Adodc5 = new DataControl(QStringLiteral("Adodc5"), this);
    Adodc9 = new DataControl(QStringLiteral("Adodc9"), this);

    XTab1 = new QTabWidget(this);
    XTab1->setObjectName(QStringLiteral("XTab1"));
    define::place(XTab1, 0, 0, 9390, 6750);
    auto page = [this](const char *caption) { return define::addPage(XTab1, caption); };
    // Pages are added in this order so that their indexes match the Tab enum, from goods at 0 to
    // vehicle types at 5. Drivers use Adodc4 and empty weights use Adodc3.
    m_goods = new CodedTab(codedTabs::Goods, page(codedTabs::Goods.caption), Adodc1, IsNew);
    m_customers = new CodedTab(codedTabs::Customers, page(codedTabs::Customers.caption), Adodc2, IsNew);
    m_drivers = new CodedTab(codedTabs::Drivers, page(codedTabs::Drivers.caption), Adodc4, IsNew);
    m_places = new CodedTab(codedTabs::Places, page(codedTabs::Places.caption), Adodc5, IsNew);
    m_emptyWeights = new EmptyWeightTab(page(" ثبت وزن خالي بار "), Adodc3, IsNew);
    m_vehicleTypes =
        new CodedTab(codedTabs::VehicleTypes, page(codedTabs::VehicleTypes.caption), Adodc9, IsNew);

    // The close button lies on the window itself, below every tab's grid.
    Btn_exit = define::button(QStringLiteral("Btn_exit"), QStringLiteral("خـــــروج"), this);
    define::place(Btn_exit, 150, 6150, 1300, 450);
    // raise keeps the button above the tab control it overlaps.
    Btn_exit->raise();

    connect(XTab1, &QTabWidget::currentChanged, this, &FrmDefine::onTabChanged);
    connect(Btn_exit, &QPushButton::clicked, this, &FrmDefine::onExit);
    // Help opens only from the goods tab's code header button.
    connect(m_goods->codeHeaderButton(), &QPushButton::clicked, this, &FrmDefine::onHelp);

    load();
}

CodedTab *FrmDefine::codedTab(int tab) const {
    switch (tab) {
    case GoodsTab:
        return m_goods;
    case CustomersTab:
        return m_customers;
    case DriversTab:
        return m_drivers;
    case PlacesTab:
        return m_places;
    case VehicleTypesTab:
        return m_vehicleTypes;
    // EmptyWeightsTab and any out-of-range number give nullptr.
    default:
        return nullptr;
    }
}

void FrmDefine::load() {
    SharedState &s = shared();
    // Every list is read even when one fails; the operator is told once.
    const bool failed = define::readFailed({
        [&] { m_goods->load(s.ConnStr); },
        [&] { m_customers->load(s.ConnStr); },
        [&] { m_emptyWeights->load(s.ConnStr); },
        [&] { m_drivers->load(s.ConnStr); },
        [&] { m_places->load(s.ConnStr); },
        [&] { m_vehicleTypes->load(s.ConnStr); },
    });

    // Typing a weight needs a nonzero CanEnterWeight.
    m_emptyWeights->setWeightWritable(s.CanEnterWeight != 0);

    // Nothing left pending from an earlier opening may be picked up.
    s.NewKalaID = 0;
    // These hand-off values are cleared even when a list failed to load.
    s.NewMoshtariID = 0;
    s.NewRanandeID = 0;
    s.NewMabdamaghsadID = 0;
    s.NewKhodroID = 0;

    if (failed)
        define::showDataFailure(this);
}

void FrmDefine::onTabChanged() {
    // Every tab is cancelled, including the one just left, so any unsaved New or Edit is dropped
    // and each list is read again.
    m_goods->onCancel();
    m_customers->onCancel();
    m_emptyWeights->onCancel();
    m_drivers->onCancel();
    m_places->onCancel();
    m_vehicleTypes->onCancel();
}

void FrmDefine::onHelp() { seam::openPage(programFolder::file(QStringLiteral("Help/Define.htm"))); }

void FrmDefine::onExit() { close(); }

void FrmDefine::closeEvent(QCloseEvent *e) {
    // A name saved here reaches only the window that opened this one; what
    // its timer has not taken yet it takes now, and nothing stays pending.
    handOffsAtClose(parentWidget());
    // handOffsAtClose runs before the base close. setUpWindow set WA_DeleteOnClose, so the window
    // is deleted after it closes.
    QWidget::closeEvent(e);
}
