#pragma once
// One tab of the master-data window that keeps rows with a numeric code, a
// name and, on most tabs, a third value (goods, customers, drivers, places,
// vehicle types). The five tabs share this edit cycle: browse, new, edit;
// they differ only in the values of their CodedTabSpec.

#include "admin/definitions/define_common.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

struct SharedState;
class DataControl;
class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct CodedTabSpec {
    // What the third box holds and how it is written.
    enum class Third {
        None,  // places: no third box
        Text,  // goods' price: the text as typed
        Number // mobile numbers, fees: the digits read as a number
    };

    const char *caption;
    const char *table;
    const char *keyField;
    const char *nameField;
    const char *codeField;
    const char *thirdField; // nullptr when Third::None
    Third third;
    // Edit shows "0" in the third box when the stored value is empty.
    bool zeroWhenEmpty;
    // Enter moves from the name box to the code box and on to the third box.
    bool enterChain;
    // Cancel re-reads the whole table.
    bool cancelRereads;

    // Record sources: at the load, after a Save refused for an existing code,
    // at the end of a Save; and the selection of one code (the code follows).
    const char *loadSource;
    const char *refusedSource;
    const char *savedSource;
    const char *codeSelection;

    const char *emptyMessage;
    const char *existsMessage;
    const char *warning;

    // Controls: grid, boxes and buttons, and the grid's header captions.
    const char *gridName;
    const char *nameHeader;
    const char *codeHeader;
    const char *codeHeaderName; // objectName of the code header button, or nullptr
    const char *nameBox, *codeBox, *thirdBox;
    const char *nameLabel, *codeLabel, *thirdLabel;
    int thirdMaxLength;
    const char *newButton, *saveButton, *editButton, *cancelButton;

    // The hand-off value that a Save fills with the stored row's key.
    qint32 SharedState::*handOff;
};

// The specs of the five tabs.
namespace codedTabs {
extern const CodedTabSpec Goods;
extern const CodedTabSpec Customers;
extern const CodedTabSpec Drivers;
extern const CodedTabSpec Places;
extern const CodedTabSpec VehicleTypes;
} // namespace codedTabs

class CodedTab : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, New, Edit };

    // Builds the tab's controls on page over the data control source. isNew
    // is the window's one flag, shared by every tab.
    CodedTab(const CodedTabSpec &spec, QWidget *page, DataControl *source, bool &isNew);

    // The load's step for this tab: connection, load source, refresh, last
    // row. Throws DataError.
    void load(const QString &connStr);

    // Button handlers, callable directly by tests.
    void onNew();
    void onEdit();
    void onSave();
    void onCancel();

    State state() const { return m_state; }
    const CodedTabSpec &spec() const { return m_spec; }
    DataControl *source() const { return m_source; }
    // The header button above the code column.
    QPushButton *codeHeaderButton() const { return m_codeHeader; }

private:
    void setState(State s);
    bool enterInNameBox();
    bool enterInCodeBox();
    // Points the data control at a record source and refreshes it.
    void show(const char *source);
    QString textOf(const char *field) const;

    const CodedTabSpec &m_spec;
    DataControl *m_source;
    bool &m_isNew;
    State m_state = State::Browse;
    // The key of the row an Edit chose: its save writes that row.
    qint64 m_editKey = 0;

    DataGrid *m_grid;
    QPushButton *m_nameHeader, *m_codeHeader;
    QLineEdit *m_name, *m_code, *m_third = nullptr;
    QLabel *m_warning;
    define::EditButtons m_buttons;
    QWidget *m_page;
};
