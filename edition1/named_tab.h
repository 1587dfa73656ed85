#pragma once
// A tab of edition 1's master-data window that keeps rows by name alone
// (goods, customers): browse, new and edit, one form-wide IsNew flag, and a
// save that hands the stored row's key to the window that asked for it. The
// row whose key is 1 is reserved and cannot be edited.

#include "admin/definitions/define_common.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

struct SharedState;
class DataControl;
class DataGrid;
class QLineEdit;
class QPushButton;
class QWidget;

namespace edition1 {

struct NamedTabSpec {
    const char *caption;
    const char *keyField;
    const char *nameField;
    // Record sources: at the load and at the end of a save.
    const char *loadSource;
    const char *savedSource;
    const char *emptyMessage;
    const char *warning;
    const char *gridName;
    const char *nameCaption;
    const char *nameBox;
    int nameMaxLength; // 0: none
    const char *newButton, *saveButton, *editButton, *cancelButton;
    // The hand-off value that a save fills with the stored row's key.
    qint32 SharedState::*handOff;
};

namespace namedTabs {
extern const NamedTabSpec Goods;
extern const NamedTabSpec Customers;
} // namespace namedTabs

class NamedTab : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, New, Edit };

    // Builds the tab's controls on page over the data control source. isNew
    // is the window's one flag, shared by every tab.
    NamedTab(const NamedTabSpec &spec, QWidget *page, DataControl *source, bool &isNew);

    // The load's step for this tab: connection, load source, refresh, last
    // row. Throws DataError.
    void load(const QString &connStr);

    // Button handlers, callable directly by tests.
    void onNew();
    void onEdit();
    void onSave();
    void onCancel();

    State state() const { return m_state; }

private:
    void setState(State s);

    const NamedTabSpec &m_spec;
    DataControl *m_source;
    bool &m_isNew;
    State m_state = State::Browse;
    // The key of the row an Edit chose: its save writes that row.
    qint64 m_editKey = 0;
    QWidget *m_page;

    DataGrid *m_grid;
    QLineEdit *m_name;
    define::EditButtons m_buttons;
};

} // namespace edition1
