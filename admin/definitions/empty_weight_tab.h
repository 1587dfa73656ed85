#pragma once
// The tab of the master-data window that keeps the stored empty (tare)
// weights, one row per plate: the weighing form offers a stored weight as the
// first weighing when its plate is typed.

#include <QObject>

class DataControl;
class DataGrid;
class QLineEdit;
class QPushButton;
class QWidget;

// The plate an edition keeps an empty weight for: its number of characters,
// the refusal of an incomplete plate or weight, and the name of the tab's
// save button.
struct EmptyWeightPlate {
    int length;
    const char *incompleteMessage;
    const char *saveButtonName;
};
// The 7-digit plate of the full edition.
extern const EmptyWeightPlate SevenDigitPlate;

class EmptyWeightTab : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Adding, Editing };

    // Builds the tab's controls on page over the data control source. isNew
    // is the window's one flag, shared by every tab.
    EmptyWeightTab(QWidget *page, DataControl *source, bool &isNew,
                   const EmptyWeightPlate &plate = SevenDigitPlate);

    // The load's step for this tab: connection, list, last row. Throws
    // DataError.
    void load(const QString &connStr);
    // The weight box takes typing only from users with the manual-weight
    // right; otherwise it is filled by the read-weight button alone.
    void setWeightWritable(bool writable);

    // Button handlers, callable directly by tests.
    void onNew();
    void onEdit();
    void onReadWeight();
    void onSave();
    void onCancel();

    State state() const { return m_state; }

private:
    void browse();
    // Points the list at a record source and refreshes it.
    void show(const QString &source);

    DataControl *m_source;
    bool &m_isNew;
    EmptyWeightPlate m_plate;
    State m_state = State::Browse;
    // The key of the row an Edit chose: its save writes that row.
    qint64 m_editKey = 0;
    QWidget *m_page;

    DataGrid *Dtg_empty;
    QLineEdit *Txt_Pelak, *Txt_empty;
    QPushButton *Btn_WReading, *Btn_Addempty, *Btn_Saveempty, *Btn_Editempty, *Btn_cancelempty;
};
