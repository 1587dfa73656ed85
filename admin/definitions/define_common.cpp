/*
 * Helpers that the master-data window and its tabs call while they are built and run: the window's
 * frame and pages, labels, named buttons, and disabled boxes with a maximum length. They also
 * build a headerless grid bound to a data control and the row of four edit-cycle buttons. At run
 * time they load a list onto its last row, check the edit right, show the data-failure message and
 * test for digits only. Each control is created with the given parent and placed in twips. A tab's
 * load step goes through loadToLastRow, and readFailed catches the DataError it throws.
 */
#include "admin/definitions/define_common.h"

#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/shared_state.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace define {

QString title() { return QStringLiteral("توجه"); }

void setUpWindow(QWidget *window, int width) {
    window->setObjectName(QStringLiteral("FrmDefine"));
    window->setWindowTitle(QStringLiteral("تعــــاريـــــف"));
    // A fixed tool window: no minimise or maximise button, not in the task bar.
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setLayoutDirection(Qt::RightToLeft);
    // The height is always 6750 twips, and only the width comes from the caller (9390 from
    // FrmDefine).
    window->setFixedSize(twips::toPixels(width), twips::toPixels(6750));
    // With no primary screen the window keeps its default place; otherwise its centre is moved
    // onto the centre of the screen's available area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QWidget *addPage(QTabWidget *tabs, const char *caption) {
    auto *p = new QWidget;
    tabs->addTab(p, QString::fromUtf8(caption));
    return p;
}

// Each step has its own try, so a DataError in one step does not skip the later ones. If steps 3
// and 5 both fail, the result is true once. Exceptions of any other type leave the loop.
bool readFailed(std::initializer_list<std::function<void()>> steps) {
    bool failed = false;
    for (const auto &read : steps) {
        try {
            read();
        } catch (const DataError &) {
            failed = true;
        }
    }
    return failed;
}


QLabel *label(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Boxes start disabled, so nothing can be typed until a tab's New or Edit enables them.
QLineEdit *box(const QString &name, int maxLength, QWidget *parent) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    b->setEnabled(false);
    return b;
}

// The column list is walked twice: once to add the columns, and once after the data source is set
// to give each one its width by position.
DataGrid *grid(const QString &name, QWidget *page, DataControl *source,
               std::initializer_list<GridColumn> columns, int width) {
    auto *g = new DataGrid(name, page);
    for (const GridColumn &c : columns)
        g->addColumn(c.caption, c.field);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setDataSource(source);
    int column = 0;
    for (const GridColumn &c : columns)
        g->setColumnWidthTwips(column++, c.width);
    // The columns fill the grid under their caption buttons.
    g->setColumnsWithinGrid(true);
    place(g, 100, 460, width, 4700);
    return g;
}

EditButtons editButtons(QWidget *page, const QString &addName, const QString &saveName,
                        const QString &editName, const QString &cancelName, const QString &editText,
                        int addLeft) {
    EditButtons b;
    b.add = button(addName, QStringLiteral("جـــديد"), page);
    b.save = button(saveName, QStringLiteral("ثبـــــت"), page);
    b.edit = button(editName, editText, page);
    b.cancel = button(cancelName, QStringLiteral("انصراف"), page);
    // The buttons are 1050 twips wide and 1150 apart, leaving a 100-twip gap. With addLeft 8150
    // their left edges are 8150, 7000, 5850 and 4700.
    place(b.add, addLeft, 3000, 1050, 450);
    place(b.save, addLeft - 1150, 3000, 1050, 450);
    place(b.edit, addLeft - 2300, 3000, 1050, 450);
    place(b.cancel, addLeft - 3450, 3000, 1050, 450);
    // Only Save starts disabled, which is the browsing state that setBrowsing(true) also gives.
    b.save->setEnabled(false);
    return b;
}

void loadToLastRow(DataControl *source, const QString &connStr, const QString &recordSource) {
    source->setConnectionString(connStr);
    source->setRecordSource(recordSource);
    source->refresh();
    // An empty list is left without a current row, because moveLast is attempted only when there
    // are rows.
    if (!source->recordset().isEmpty())
        source->recordset().moveLast();
}

bool mayEdit(QWidget *parent) {
    // Any nonzero CanEdit grants the right.
    if (shared().CanEdit != 0)
        return true;
    seam::message(parent,
                  QStringLiteral("شما دسترسي لازم جهت انجام تغييرات را نداريد . لطفا با مدير سيستم "
                                 "خود تماس بگيريد"),
                  title(), seam::Icon::Information);
    return false;
}

void showDataFailure(QWidget *parent, DataError::Cause cause) {
    // Only the InUse cause gets the try-again text; every other cause gets the connection text.
    seam::message(
        parent,
        cause == DataError::Cause::InUse
            ? QStringLiteral("بانك اطلاعات در اختيار برنامه ديگري است . تغييرات ثبت نشد ، لطفا دوباره "
                             "سعي كنيد")
            : QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است "),
        QStringLiteral("خطا"), seam::Icon::Critical);
}

bool isWholeNumber(const QString &text) {
    if (text.isEmpty())
        return false;
    // Only the ASCII digits '0' to '9' pass. "12a" fails, and so do digits of other scripts.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace define
