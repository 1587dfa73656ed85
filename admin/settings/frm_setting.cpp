/*
 * Builds the settings window's password, users and company tabs, and loads every data control the
 * window uses. The constructor creates the five data controls first, then the tabs in the order of
 * the Tab enum, then calls load(). The refreshes in load() fire the signals the tab builders
 * connected, so the user boxes and the company and port labels fill themselves. Adodc1 holds the
 * logged-in user's row, Adodc2 the settings row, Adodc3 the non-administrator users shown in the
 * grid, and Adodc4 and Adodc5 read indicators through a second connection string. Each write sets
 * fields, calls update() and, on a DataError, calls cancelUpdate() and shows the shared failure
 * message.
 */
#include "admin/settings/frm_setting.h"

#include "admin/settings/setting_common.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/data_grid.h"
#include "platform/int_range.h"
#include "platform/program_folder.h"
#include "platform/row_by_key.h"
#include "platform/seams.h"
#include "station/common/number_filter.h"
#include "station/login/password.h"
#include "station/shared_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>

using setting::place;

namespace {
// QString::number(0) makes the filter "admin= 0", so the grid lists only non-administrator rows,
// and each row carries a PasswordShown column that always holds the same mask.
const QString kUsersSource =
    QStringLiteral("select *, '****' as PasswordShown from tblkarbar where admin= ") + QString::number(0);
// Shown after each successful save of a password or of the company details.
const QString kSaved = QStringLiteral("تغييرات با موفقيت ثبت شد ");

QLabel *caption(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// maxLength caps what the box accepts, both typed and pasted, so a column can never receive a
// longer text from this box.
QLineEdit *box(const QString &name, int maxLength, QWidget *parent) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    return b;
}

void setBackground(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// A flag column: any value but 0 (true reads as -1) grants the right.
bool flagSet(const QVariant &v) { return !v.isNull() && v.toDouble() != 0; }
// Writes -1 for on, matching what flagSet reads back, so a saved right shows checked again after
// the list is refreshed.
QVariant flagValue(bool on) { return on ? -1 : 0; }

// A password box holds a password only when it holds digits and nothing
// else (the keys are filtered while typing, pasted text is not).
bool holdsDigits(const QString &text) {
    // Examples: "" and "12a" give false; "0042" gives true, because leading zeros are still
    // digits.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

// The bar's range in the database tab is 0 to 100 and each tick adds 1, so at 20 ms the bar runs
// about 100 × 20 = 2000 ms before its follow-up runs.
int FrmSetting::ProgressStepInterval = 20;

FrmSetting::FrmSetting(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmSetting"));
    setWindowTitle(QStringLiteral("  تنظيمات برنامه"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window is deleted when it closes, so every handler that ends in close() must touch no
    // member afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips::toPixels(9360), twips::toPixels(5865));
    // This runs after setFixedSize so that rect() already has the final size and the centre
    // computed here is the real one.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // These must exist before the tab builders run, because buildUsersTab and buildCompanyTab
    // connect to Adodc3's and Adodc2's signals.
    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);
    Adodc4 = new DataControl(QStringLiteral("Adodc4"), this);
    Adodc5 = new DataControl(QStringLiteral("Adodc5"), this);

    XTab1 = new QTabWidget(this);
    XTab1->setObjectName(QStringLiteral("XTab1"));
    place(XTab1, 60, 60, 9240, 5100);
    // The page is created without a parent; addTab gives it one, so the tab widget owns and
    // deletes it.
    auto page = [this](const QString &text) {
        auto *p = new QWidget;
        XTab1->addTab(p, text);
        return p;
    };
    // The calls run in the order of the Tab enum (PasswordTab = 0 … CompanyTab = 4). Reordering
    // them would make disableAdminTabs and setCurrentIndex act on the wrong pages.
    buildPasswordTab(page(QStringLiteral("  تغيير کلمه عبور  ")));
    buildDatabaseTab(page(QStringLiteral("  بانک اطلاعاتي  ")));
    buildPortTab(page(QStringLiteral("  تنظيمات پورت و نمايشگر ")));
    buildUsersTab(page(QStringLiteral("  مديريت کاربران  ")));
    buildCompanyTab(page(QStringLiteral("  ويرايش اطلاعات شرکت  ")));
    XTab1->setCurrentIndex(PasswordTab);

    XPButton1 = button(QStringLiteral("XPButton1"), QStringLiteral("راهنما"), this);
    place(XPButton1, 7900, 5250, 1300, 450);
    Btn_Exit = button(QStringLiteral("Btn_Exit"), QStringLiteral("خـــــروج"), this);
    place(Btn_Exit, 150, 5250, 1300, 450);
    connect(XPButton1, &QPushButton::clicked, this, &FrmSetting::onHelp);
    connect(Btn_Exit, &QPushButton::clicked, this, &FrmSetting::onExit);

    // This comes last: the refreshes inside load() emit signals whose handlers write into
    // Lbl_karbar, the user boxes, Text3, Text4, Label7 and Label19, so all of them must already
    // exist.
    load();
}

void FrmSetting::buildPasswordTab(QWidget *page) {
    auto *panel = new QFrame(page);
    panel->setFrameShape(QFrame::StyledPanel);
    place(panel, 1200, 400, 6800, 3600);

    place(caption(QStringLiteral("نام کاربري"), panel), 4600, 400, 1900, 380);
    Lbl_karbar = new QLabel(panel);
    Lbl_karbar->setObjectName(QStringLiteral("Lbl_karbar"));
    Lbl_karbar->setAlignment(Qt::AlignCenter);
    place(Lbl_karbar, 1300, 400, 3100, 380);

    place(caption(QStringLiteral("کلمه عبور قبلي"), panel), 4600, 1000, 1900, 380);
    // The old-password box accepts up to 15 characters, while the new one accepts 8.
    Txt_OldPass = box(QStringLiteral("Txt_OldPass"), 15, panel);
    Txt_OldPass->setEchoMode(QLineEdit::Password);
    setBackground(Txt_OldPass, setting::lightYellow());
    place(Txt_OldPass, 1300, 1000, 3100, 380);

    place(caption(QStringLiteral("کلمه عبور جديد"), panel), 4600, 1600, 1900, 380);
    Txt_NewPass = box(QStringLiteral("Txt_NewPass"), 8, panel);
    Txt_NewPass->setEchoMode(QLineEdit::Password);
    // The new-password box and its save button stay disabled until onOldPassChanged finds a match.
    Txt_NewPass->setEnabled(false);
    place(Txt_NewPass, 1300, 1600, 3100, 380);

    Btn_NewPassSave = button(QStringLiteral("Btn_NewPassSave"), QStringLiteral(" ثبت تنظيمات"), panel);
    Btn_NewPassSave->setEnabled(false);
    place(Btn_NewPassSave, 1300, 2400, 3100, 500);

    // The filter only affects keys; holdsDigits checks the text again at save time, because a
    // paste can still put in other characters.
    installNumberFilter(Txt_OldPass);
    installNumberFilter(Txt_NewPass);
    connect(Txt_OldPass, &QLineEdit::textChanged, this, &FrmSetting::onOldPassChanged);
    connect(Btn_NewPassSave, &QPushButton::clicked, this, &FrmSetting::onNewPassSave);
}

void FrmSetting::buildUsersTab(QWidget *page) {
    // All widths share one unit with place(), so the header buttons can be laid out from the
    // grid's own column widths.
    constexpr int gridLeft = 100, gridWidth = 3900, nameWidth = 2300, passWidth = 1300;
    DataGrid1 = new DataGrid(QStringLiteral("DataGrid1"), page);
    DataGrid1->addColumn(QStringLiteral("نام کاربري"), QStringLiteral("karbarname"));
    // The password column shows a fixed mask, never a stored value.
    DataGrid1->addColumn(QStringLiteral("کلمه عبور"), QStringLiteral("PasswordShown"));
    DataGrid1->horizontalHeader()->hide();
    DataGrid1->verticalHeader()->hide();
    DataGrid1->setDataSource(Adodc3);
    DataGrid1->setColumnWidthTwips(0, nameWidth);
    DataGrid1->setColumnWidthTwips(1, passWidth);
    DataGrid1->setColumnsWithinGrid(true);
    place(DataGrid1, gridLeft, 460, gridWidth, 3700);
    // Header buttons over the grid; right to left, the name column stands
    // at the grid's right edge. They do nothing.
    place(new QPushButton(QStringLiteral("نام کاربري"), page), gridLeft + gridWidth - nameWidth - 30, 100,
          nameWidth, 360);
    // Worked numbers: the name button's left edge is 100 + 3900 − 2300 − 30 = 1670, and the
    // password button's is 100 + 3900 − 2300 − 1300 − 30 = 370, so the password button sits just
    // to its left.
    place(new QPushButton(QStringLiteral("کلمه عبور"), page),
          gridLeft + gridWidth - nameWidth - passWidth - 30, 100, passWidth, 360);

    constexpr int boxLeft = 4300, boxWidth = 2900, labelLeft = 7300, labelWidth = 1700;
    user = box(QStringLiteral("user"), 50, page);
    place(user, boxLeft, 200, boxWidth, 380);
    place(caption(QStringLiteral("نام کاربري"), page), labelLeft, 200, labelWidth, 380);
    pass = box(QStringLiteral("pass"), 8, page);
    pass->setEchoMode(QLineEdit::Password);
    place(pass, boxLeft, 700, boxWidth, 380);
    place(caption(QStringLiteral("کلمه عبور"), page), labelLeft, 700, labelWidth, 380);
    // Keys are filtered as in the password tab, and onSaveUser still checks the text with
    // holdsDigits.
    installNumberFilter(pass);

    auto check = [page](const QString &name, const QString &text) {
        auto *c = new QCheckBox(text, page);
        c->setObjectName(name);
        return c;
    };
    Check1 = check(QStringLiteral("Check1"), QStringLiteral("مجوز وارد كردن وزن به صورت دستي "));
    Check2 = check(QStringLiteral("Check2"), QStringLiteral("مجوز ويرايش كالا ، مشتري و قبض"));
    Check3 = check(QStringLiteral("Check3"), QStringLiteral("مجوز حذف قبض ها "));
    place(Check1, boxLeft, 1250, 4700, 330);
    place(Check2, boxLeft, 1600, 4700, 330);
    place(Check3, boxLeft, 1950, 4700, 330);

    add = button(QStringLiteral("add"), QStringLiteral("جديد"), page);
    Edit = button(QStringLiteral("Edit"), QStringLiteral("ويرايش کاربر"), page);
    Save = button(QStringLiteral("Save"), QStringLiteral("ثبـــــت"), page);
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("انصراف"), page);
    place(add, 7950, 2450, 1100, 450);
    place(Edit, 6750, 2450, 1100, 450);
    place(Save, 5550, 2450, 1100, 450);
    place(Cancel, 4350, 2450, 1100, 450);

    auto *notice = new QLabel(
        QStringLiteral(
            "توجه : تغيير و ويرايش نام كاربري باعث تغيير نام كاربر ، در كليه قبض هاي ثبت شده ميشود"),
        page);
    notice->setWordWrap(true);
    QPalette p = notice->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    notice->setPalette(p);
    place(notice, 4300, 3100, 4700, 800);

    connect(add, &QPushButton::clicked, this, &FrmSetting::onAddUser);
    connect(Edit, &QPushButton::clicked, this, &FrmSetting::onEditUser);
    connect(Save, &QPushButton::clicked, this, &FrmSetting::onSaveUser);
    connect(Cancel, &QPushButton::clicked, this, &FrmSetting::onCancelUser);
    // The boxes follow the grid's current row while browsing.
    connect(Adodc3, &DataControl::currentChanged, this, &FrmSetting::showCurrentUser);
    connect(Adodc3, &DataControl::refreshed, this, &FrmSetting::showCurrentUser);
    // This needs every widget it enables or disables to exist already, so it runs as the last
    // step. Cancel is never touched by setUserState and stays enabled in every state.
    setUserState(UserState::Browse);
}

void FrmSetting::buildCompanyTab(QWidget *page) {
    place(caption(QStringLiteral("نام شرکت"), page), 6900, 400, 2100, 380);
    // Text3 allows 255 characters, and the lambda below holds Text4 to the same limit.
    Text3 = box(QStringLiteral("Text3"), 255, page);
    setBackground(Text3, setting::lightYellow());
    place(Text3, 600, 400, 6200, 380);

    place(caption(QStringLiteral("آدرس ، تلفن و فکس شرکت"), page), 6900, 1000, 2100, 380);
    Text4 = new QPlainTextEdit(page);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Right to left like the one-line boxes: every line starts at the right,
    // also one that starts with a telephone number, and so does the cursor
    // of an empty box.
    Text4->setLayoutDirection(Qt::RightToLeft);
    QTextOption lines = Text4->document()->defaultTextOption();
    lines.setTextDirection(Qt::RightToLeft);
    lines.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    Text4->document()->setDefaultTextOption(lines);
    setBackground(Text4, setting::lightYellow());
    place(Text4, 600, 1000, 6200, 2200);
    // At most 255 characters, like the one-line box.
    connect(Text4, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Text4->toPlainText();
        // setPlainText emits textChanged again, but the text is then 255 characters long, so the
        // second call does nothing. Example: pasting 300 characters keeps the first 255 and puts
        // the cursor at the end.
        if (t.size() > 255) {
            Text4->setPlainText(t.left(255));
            Text4->moveCursor(QTextCursor::End);
        }
    });

    Btn_InfoCoSave = button(QStringLiteral("Btn_InfoCoSave"), QStringLiteral(" ثبت تنظيمات"), page);
    place(Btn_InfoCoSave, 600, 3500, 2500, 500);
    connect(Btn_InfoCoSave, &QPushButton::clicked, this, &FrmSetting::onInfoCoSave);

    // The company boxes and the port tab's labels show the settings row.
    connect(Adodc2, &DataControl::refreshed, this, &FrmSetting::showSettingsRow);
    connect(Adodc2, &DataControl::currentChanged, this, &FrmSetting::showSettingsRow);
}

void FrmSetting::load() {
    SharedState &s = shared();
    // The steps run in order; the first that fails ends the load with one
    // message, and the window opens with what was read.
    try {
        // Adodc1 selects the logged-in user's own row by karbarid, and the password tab compares
        // against this row and writes to it.
        Adodc1->setConnectionString(s.ConnStr);
        Adodc1->setRecordSource(QStringLiteral("select * from tblkarbar where karbarid=") +
                                QString::number(s.UserId));
        Adodc1->refresh();
        Lbl_karbar->setText(s.UserName);

        Adodc2->setConnectionString(s.ConnStr);
        Adodc2->setRecordSource(QStringLiteral("select * from tblseting "));
        Adodc2->refresh();

        Adodc3->setConnectionString(s.ConnStr);
        Adodc3->setRecordSource(kUsersSource);
        Adodc3->refresh();

        // This runs before the indicator steps, so a failure in those steps still leaves a
        // non-administrator without the admin tabs.
        if (!s.IsAdmin)
            disableAdminTabs();

        showPortSettings();

        // The indicator controls use IndicatorConnStr, not ConnStr, so a failure here is separate
        // from the data file's connection.
        Adodc4->setConnectionString(s.IndicatorConnStr);
        Adodc4->setRecordSource(
            QStringLiteral("select * from TblIndicators   order  by FarsiIndicator collate PERSIAN"));
        Adodc4->refresh();

        Adodc5->setConnectionString(s.IndicatorConnStr);
        Adodc5->setRecordSource(QStringLiteral("select * from TblIndicators "));
        Adodc5->refresh();
    } catch (const DataError &) {
        // A step that fails before the check above has skipped it, so it is repeated here. Calling
        // it twice does no harm, because it only disables tabs.
        if (!s.IsAdmin)
            disableAdminTabs();
        seam::message(
            this,
            QStringLiteral("خطايي در ارتباط با بانک اطلاعات رخ داده است ممکن است مربوط به بانک نمايشگرها "
                           "باشد با فروشگاه اينترنتي تاروند تماس بگيريد "),
            QStringLiteral("توجه"), seam::Icon::Information);
    }
}

void FrmSetting::disableAdminTabs() {
    // A non-administrator keeps only the password and database tabs.
    for (int tab : {PortTab, UsersTab, CompanyTab})
        XTab1->setTabEnabled(tab, false);
}

void FrmSetting::closeEvent(QCloseEvent *e) {
    // While the progress bar runs the window stays: what follows the bar
    // closes it.
    if (progressRunning()) {
        // onExit and the title bar's close button both end up here, so neither can close the
        // window while the bar runs.
        e->ignore();
        return;
    }
    // A pending add or edit of a user is dropped.
    try {
        // A failed refresh is ignored so that closing is never blocked by the database.
        Adodc3->refresh();
    } catch (const DataError &) {
    }
    // The main window's list shows what changed here: a user's name, a
    // restored data file.
    if (services().refreshReceiptLists)
        services().refreshReceiptLists();
    // The close is accepted, and with WA_DeleteOnClose the window is then deleted.
    e->accept();
}

void FrmSetting::onHelp() { seam::openPage(programFolder::file(QStringLiteral("Help/Setting.htm"))); }

void FrmSetting::onExit() { close(); }

// One message serves every failed write and every failed reread of the user list.
void FrmSetting::showWriteFailure() {
    seam::message(this, QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است "),
                  QStringLiteral("خطا"), seam::Icon::Critical);
}

// ------------------------------------------------------------ password tab

void FrmSetting::onOldPassChanged() {
    // This runs on every change of the box, so it matches as soon as the last character of the old
    // password has been typed.
    bool match = false;
    try {
        Recordset &rs = Adodc1->recordset();
        match = !rs.isEmpty() && PasswordMatches(Txt_OldPass->text(), rs.field(QStringLiteral("password")));
    } catch (const DataError &) {
        // No row of the user to compare with: nothing matches.
    }
    // A text that does not match changes nothing, also after a match.
    if (!match)
        return;
    // Nothing resets the flag, so later changes to the old-password box cannot lock the
    // new-password box again.
    m_oldPassMatched = true;
    setBackground(Txt_OldPass, setting::lightGreen());
    Txt_NewPass->setEnabled(true);
    Btn_NewPassSave->setEnabled(true);
    // Focus moves on, so the next keys go into the new-password box.
    Txt_NewPass->setFocus();
}

void FrmSetting::onNewPassSave() {
    // Only a user who has typed the old password may set a new one.
    if (!m_oldPassMatched)
        return;
    // An empty box or one holding non-digits is rejected with a message, and nothing is written.
    const QString typed = Txt_NewPass->text();
    if (!holdsDigits(typed)) {
        seam::message(this, QStringLiteral("براي ذخيره تنظيمات مي بايست رمز عبور جديد وارد شده باشد "),
                      QStringLiteral("توجه"), seam::Icon::Information);
        return;
    }
    Recordset &rs = Adodc1->recordset();
    try {
        // An empty hash is turned into a DataError, so it takes the same cancel path as a failed
        // write.
        const QString hashed = HashPassword(typed);
        if (hashed.isEmpty())
            throw DataError(QStringLiteral("no random source for the password's salt"));
        rs.setField(QStringLiteral("password"), hashed);
        rs.update();
    } catch (const DataError &) {
        // Cancelling drops the half-set field, so the row in Adodc1 still matches what is stored.
        rs.cancelUpdate();
        showWriteFailure();
        return;
    }
    // Stored: reading the row again is no part of the save, and its failure
    // must not send the operator to save once more.
    try {
        Adodc1->refresh();
    } catch (const DataError &) {
    }
    seam::message(this, kSaved, QStringLiteral("توجه"), seam::Icon::Information);
}

// --------------------------------------------------------------- users tab

void FrmSetting::setUserState(UserState s) {
    // In Browse, only the grid, add and Edit are enabled; in New or Edit, only the entry boxes,
    // the check boxes and Save are enabled.
    m_userState = s;
    const bool browsing = s == UserState::Browse;
    DataGrid1->setEnabled(browsing);
    add->setEnabled(browsing);
    Edit->setEnabled(browsing);
    Save->setEnabled(!browsing);
    user->setEnabled(!browsing);
    pass->setEnabled(!browsing);
    Check1->setEnabled(!browsing);
    Check2->setEnabled(!browsing);
    Check3->setEnabled(!browsing);
}

void FrmSetting::showCurrentUser() {
    // Outside Browse the grid's signals must not overwrite what the operator is typing, for
    // example when addNew moves the current row.
    if (m_userState != UserState::Browse)
        return;
    QString name;
    bool weight = false, edit = false, del = false;
    try {
        Recordset &rs = Adodc3->recordset();
        if (Adodc3->isOpen() && !rs.eof()) {
            name = rs.field(QStringLiteral("karbarname")).toString();
            weight = flagSet(rs.field(QStringLiteral("EnterWeight")));
            edit = flagSet(rs.field(QStringLiteral("EditRecord")));
            del = flagSet(rs.field(QStringLiteral("DeleteRecord")));
        }
    } catch (const DataError &) {
    }
    // With no row, or on a failed read, the boxes are blanked and every right is unchecked.
    user->setText(name);
    // The password box is always cleared: no stored password is ever shown.
    pass->clear();
    Check1->setChecked(weight);
    Check2->setChecked(edit);
    Check3->setChecked(del);
}

void FrmSetting::onAddUser() {
    try {
        Adodc3->recordset().addNew();
    } catch (const DataError &) {
        // The list could not be read: the Save reports the failure.
    }
    // Entry starts even when addNew fails, so that Save can report the failure.
    setUserState(UserState::New);
    user->clear();
    pass->clear();
    Check1->setChecked(false);
    Check2->setChecked(false);
    Check3->setChecked(false);
    user->setFocus();
}

void FrmSetting::onEditUser() {
    Recordset &rs = Adodc3->recordset();
    try {
        // Without a current row Edit does nothing, and the state stays Browse.
        if (!Adodc3->isOpen() || rs.isEmpty() || rs.eof())
            return;
        // If the key is missing or unreadable it becomes 0, and the save's moveToKey then fails
        // with RowGone unless a row with key 0 exists.
        m_editUserKey = storedInt64(rs.field(QStringLiteral("karbarid"))).value_or(0);
    } catch (const DataError &) {
        return;
    }
    setUserState(UserState::Edit);
    // The name and rights from showCurrentUser stay in their boxes for editing. A password left
    // empty keeps the stored one.
    pass->clear();
}

void FrmSetting::onSaveUser() {
    if (m_userState == UserState::Browse)
        return;
    const QString name = user->text();
    const QString typed = pass->text();
    // Examples: a new user with name "ali" and an empty password is rejected; an edit with an
    // empty password is accepted and keeps the stored one; "12x" is rejected in either state.
    const bool isNew = m_userState == UserState::New;
    // A password box with anything but digits in it holds no password; a
    // name of blanks alone is no name (it would show as an empty line in the
    // login list).
    if (name.trimmed().isEmpty() || (isNew && typed.isEmpty()) || (!typed.isEmpty() && !holdsDigits(typed))) {
        seam::message(this, QStringLiteral("نام کاربري و کلمه عبور نمي توانند خالي باشند "),
                      QStringLiteral("خطا"), seam::Icon::Critical);
        return;
    }
    Recordset &rs = Adodc3->recordset();
    try {
        QString hashed;
        // A hash is made only for a typed password, so an edit without one never writes the
        // password column.
        if (!typed.isEmpty()) {
            hashed = HashPassword(typed);
            if (hashed.isEmpty())
                throw DataError(QStringLiteral("no random source for the password's salt"));
        }
        // Each attempt starts from the row it is for: a new row, or the row
        // being edited with no change left from a failed attempt, found by
        // its key (after a failed write the list is read again, and users
        // that another program added or deleted meanwhile may have moved it).
        if (isNew)
            rs.addNew();
        else if (!moveToKey(*Adodc3, QStringLiteral("karbarid"), m_editUserKey))
            throw DataError(QStringLiteral("the user being edited is no longer stored"),
                            DataError::Cause::RowGone);
        rs.setField(QStringLiteral("karbarname"), name);
        rs.setField(QStringLiteral("EnterWeight"), flagValue(Check1->isChecked()));
        rs.setField(QStringLiteral("EditRecord"), flagValue(Check2->isChecked()));
        rs.setField(QStringLiteral("DeleteRecord"), flagValue(Check3->isChecked()));
        // When the hash is empty, the stored password stays unchanged.
        if (!hashed.isEmpty())
            rs.setField(QStringLiteral("password"), hashed);
        rs.update();
    } catch (const DataError &) {
        // Nothing was stored: the entry state and the typed values stay.
        rs.cancelUpdate();
        showWriteFailure();
        return;
    }
    // The state goes back to Browse before the refresh so that its refreshed signal reaches
    // showCurrentUser, which ignores signals outside Browse.
    setUserState(UserState::Browse);
    try {
        Adodc3->refresh();
    } catch (const DataError &) {
        // The row is already stored at this point, but a failed reread is still reported with the
        // write-failure message.
        showWriteFailure();
    }
}

void FrmSetting::onCancelUser() {
    // Browse is set first, as in onSaveUser, so the refresh repaints the boxes from the current
    // row and the pending addNew or edit is dropped.
    setUserState(UserState::Browse);
    try {
        Adodc3->refresh();
    } catch (const DataError &) {
        // If the list cannot be read again, the boxes show whatever row the recordset still has,
        // or are blanked.
        showCurrentUser();
    }
}

// ------------------------------------------------------------- company tab

void FrmSetting::showSettingsRow() {
    // Each field is read on its own, and any missing row or error gives an empty text, so one
    // failed read does not stop the others.
    auto text = [this](const char *field) {
        try {
            Recordset &rs = Adodc2->recordset();
            if (Adodc2->isOpen() && !rs.eof())
                return rs.field(QString::fromLatin1(field)).toString();
        } catch (const DataError &) {
        }
        return QString();
    };
    Text3->setText(text("CompanyName"));
    Text4->setPlainText(text("CompanyDetail"));
    // Label7 and Label19 are built by buildPortTab, which runs before buildCompanyTab connects
    // this slot, so they exist when it first runs.
    Label7->setText(text("WIndicatorName"));
    Label19->setText(text("ComPort"));
}

void FrmSetting::onInfoCoSave() {
    // The fields are written into Adodc2's current row, which is the row of tblseting that
    // showSettingsRow displays.
    Recordset &rs = Adodc2->recordset();
    try {
        rs.setField(QStringLiteral("CompanyName"), Text3->text());
        rs.setField(QStringLiteral("CompanyDetail"), Text4->toPlainText());
        rs.update();
    } catch (const DataError &) {
        rs.cancelUpdate();
        showWriteFailure();
        return;
    }
    // Stored: reading the row again is no part of the save.
    try {
        // The refresh emits refreshed, so showSettingsRow shows the values exactly as they were
        // stored.
        Adodc2->refresh();
    } catch (const DataError &) {
    }
    seam::message(this, kSaved, QStringLiteral("توجه"), seam::Icon::Information);
}
