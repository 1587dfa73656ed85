#pragma once
// Edition 1's master-data window: goods and customers kept by name alone,
// and the stored empty weights of 5-digit plates, one tab each. Opened
// modally by the weighing and view-and-edit forms on the tab of the item the
// operator is missing; a goods or customer save leaves the stored row's key
// in NewKalaID or NewMoshtariID, which the opening form picks up.

#include <QWidget>

class DataControl;
class EmptyWeightTab;
class QPushButton;
class QTabWidget;

namespace edition1 {

class NamedTab;

class FrmDefine : public QWidget {
    Q_OBJECT
public:
    // The tabs of XTab1, numbered as the opening forms select them.
    enum Tab { GoodsTab = 0, CustomersTab, EmptyWeightsTab };

    // Builds the window and runs its load.
    explicit FrmDefine(QWidget *parent = nullptr);

    // Set by any tab's New, cleared by any tab's Edit; a Save adds a row only
    // while it is set. The tab switch leaves every other tab browsing.
    bool IsNew = false;

    QTabWidget *tabControl() const { return XTab1; }
    NamedTab *goodsTab() const { return m_goods; }
    NamedTab *customersTab() const { return m_customers; }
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
    QPushButton *XPButton1, *Btn_exit;
    DataControl *Adodc1, *Adodc2, *Adodc3;
    NamedTab *m_goods, *m_customers;
    EmptyWeightTab *m_emptyWeights;
};

} // namespace edition1
