#pragma once
// What the master-data windows of both editions and their tabs share: the
// window's frame and pages, placing controls in twips, the title of their
// messages, the message for a data file that failed, the reading of a list,
// the edit right, and the test for boxes that must hold a whole number.

#include "platform/database.h"
#include "platform/twips.h"

#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>

class DataControl;
class DataGrid;
class QLabel;
class QTabWidget;
class QLineEdit;
class QPushButton;
class QWidget;

namespace define {

// The title of every message of the window.
QString title();

// The master-data window's frame: name, title, a fixed tool window of the
// given width in twips, centred on the screen.
void setUpWindow(QWidget *window, int width);
// Adds a page to the window's tab control under caption.
QWidget *addPage(QTabWidget *tabs, const char *caption);
// Runs every reading step even when one fails (the others still serve);
// true when any failed with a DataError.
bool readFailed(std::initializer_list<std::function<void()>> steps);

using twips::place;

QLabel *label(const QString &text, QWidget *parent);
QPushButton *button(const QString &name, const QString &text, QWidget *parent);
QLineEdit *box(const QString &name, int maxLength, QWidget *parent);

// A tab's list: a grid without headers (buttons above stand in for them)
// over source, placed on the left of its page below the header row.
struct GridColumn {
    QString caption, field;
    int width; // twips
};
DataGrid *grid(const QString &name, QWidget *page, DataControl *source,
               std::initializer_list<GridColumn> columns, int width);

// The four buttons of a tab's edit cycle, in a row leftwards from the New
// button's left edge; Save waits for New or Edit.
struct EditButtons {
    QPushButton *add = nullptr, *save = nullptr, *edit = nullptr, *cancel = nullptr;

    // Browsing: New and Edit work, Save waits; otherwise the other way round.
    void setBrowsing(bool browsing) const {
        add->setEnabled(browsing);
        edit->setEnabled(browsing);
        save->setEnabled(!browsing);
    }
};
EditButtons editButtons(QWidget *page, const QString &addName, const QString &saveName,
                        const QString &editName, const QString &cancelName, const QString &editText,
                        int addLeft);

// Sends the four buttons to a tab's handlers of the same names.
template <class Tab> void connectEditCycle(const EditButtons &b, Tab *tab) {
    QObject::connect(b.add, &QPushButton::clicked, tab, &Tab::onNew);
    QObject::connect(b.save, &QPushButton::clicked, tab, &Tab::onSave);
    QObject::connect(b.edit, &QPushButton::clicked, tab, &Tab::onEdit);
    QObject::connect(b.cancel, &QPushButton::clicked, tab, &Tab::onCancel);
}

// A tab's step of the load: connection, record source, refresh, last row.
// Throws DataError.
void loadToLastRow(DataControl *source, const QString &connStr, const QString &recordSource);

// True when the user may change stored rows; otherwise the operator is told
// and false returned.
bool mayEdit(QWidget *parent);

// A read or write of the data file failed: the operator is told, the window
// stays open. A write refused because another program holds the file says
// so, so that the operator waits and saves again.
void showDataFailure(QWidget *parent, DataError::Cause cause = DataError::Cause::Other);

// True when text is one or more digits 0-9 and nothing else. The number keys
// are filtered while typing, but pasted text reaches the boxes unfiltered.
bool isWholeNumber(const QString &text);

} // namespace define
