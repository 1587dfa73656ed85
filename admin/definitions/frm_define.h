#pragma once
// The master-data window: goods, customers, drivers, places of origin and
// destination, stored empty weights and vehicle types, one tab each. Opened
// modally by the weighing form on the tab of the item the operator is
// missing; each save leaves the stored row's key in a hand-off value of the
// shared state, which the weighing form picks up.

#include <QWidget>

class CodedTab;
class DataControl;
class EmptyWeightTab;
class QPushButton;
class QTabWidget;

class FrmDefine : public QWidget {
    Q_OBJECT
public:
    // The tabs of XTab1, numbered as the weighing form selects them.
    enum Tab { GoodsTab = 0, CustomersTab, DriversTab, PlacesTab, EmptyWeightsTab, VehicleTypesTab };

    // Builds the window and runs its load.
    explicit FrmDefine(QWidget *parent = nullptr);

    // Set by any tab's New, cleared by any tab's Edit; a Save adds a row only
    // while it is set. One flag for the whole window: the tab switch leaves
    // every other tab browsing, so it always belongs to the tab being saved.
    bool IsNew = false;

    QTabWidget *tabControl() const { return XTab1; }
    // The coded tab of a tab number (nullptr for the empty-weight tab).
    CodedTab *codedTab(int tab) const;
    EmptyWeightTab *emptyWeightTab() const { return m_emptyWeights; }

    // Handlers, callable directly by tests.
    void load();
    void onTabChanged();
    void onHelp();
    void onExit();

protected:
    // The window that opened this one takes the names still pending.
    void closeEvent(QCloseEvent *e) override;

private:
    QTabWidget *XTab1;
    QPushButton *Btn_exit;
    DataControl *Adodc1, *Adodc2, *Adodc3, *Adodc4, *Adodc5, *Adodc9;
    CodedTab *m_goods, *m_customers, *m_drivers, *m_places, *m_vehicleTypes;
    EmptyWeightTab *m_emptyWeights;
};
