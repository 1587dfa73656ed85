#include "station/login/frm_login.h"

#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/int_range.h"
#include "platform/program_folder.h"
#include "platform/report/fonts.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/writable_files.h"
#include "station/common/number_filter.h"
#include "station/data_files.h"
#include "station/login/password.h"
#include "station/shared_state.h"
#include "station/window_registry.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>

namespace {
const QString kDataFileError = QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است ");

// A settings-row field that must fit an unsigned 8-bit shared value.
quint8 byteField(Recordset &rs, const char *name) {
    const double v = rs.number(QLatin1String(name));
    if (v < 0 || v > 255)
        throw DataError(QStringLiteral("%1 out of range").arg(QLatin1String(name)));
    return static_cast<quint8>(qRound(v));
}

// A port text of the settings row, as stored; an empty text (the data file's
// form of an empty field as much as Null is) names no port setting.
QString textField(Recordset &rs, const char *name) {
    const QString v = rs.text(QLatin1String(name));
    if (v.trimmed().isEmpty())
        throw DataError(QStringLiteral("%1 is empty").arg(QLatin1String(name)));
    return v;
}

// A data file that lacks a table or column of the program's own layout (a
// file of another version, or edited by hand) is a data-file failure, not a
// wrong password.
void checkLayout(const QString &connStr) {
    const QStringList missing = missingFromLayout(*Database::open(connStr), dbSchemaSql());
    if (!missing.isEmpty())
        throw DataError(QStringLiteral("data file lacks %1").arg(missing.join(QStringLiteral(", "))));
}

quint8 absFlag(Recordset &rs, const char *name) {
    // An empty field, no number or one beyond the integers grants nothing.
    const qint64 v = storedInt64(rs.field(QLatin1String(name))).value_or(0);
    // The low byte of the magnitude (-2^63 included, which has no positive twin).
    return static_cast<quint8>((v < 0 ? 0 - quint64(v) : quint64(v)) & 0xFF);
}
} // namespace

FrmLogin::FrmLogin(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral(" ورود به برنامه"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = interfaceFont();
    f.setPointSize(10);
    setFont(f);
    setFixedSize(twips::toPixels(5400), twips::toPixels(2700));
    // Frameless, the window draws its own edge: a plain widget paints a
    // style sheet's background and border only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("FrmLogin { background: white; border: 2px solid #008000; }"));

    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);

    Label2 = new QLabel(QStringLiteral(": نام کاربري"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral(": کلمه عبور"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    DataCombo1 = new DataCombo(QStringLiteral("DataCombo1"), DataCombo::PickOnly, this);
    DataCombo1->setRowSource(Adodc1);
    DataCombo1->setListField(QStringLiteral("KarbarName"));
    DataCombo1->setBoundColumn(QStringLiteral("karbarid"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaxLength(8);
    Text1->setAlignment(Qt::AlignCenter);

    Cmd_OK = new QPushButton(QStringLiteral(" ورود به برنامه"), this);
    Cmd_OK->setObjectName(QStringLiteral("Cmd_OK"));
    Cmd_Exit = new QPushButton(QStringLiteral(" خروج از برنامه"), this);
    Cmd_Exit->setObjectName(QStringLiteral("Cmd_Exit"));

    // Right to left: captions on the right, boxes to their left.
    const int w = width();
    Label2->setGeometry(w - twips::toPixels(1500), twips::toPixels(450), twips::toPixels(1300),
                        twips::toPixels(360));
    DataCombo1->setGeometry(twips::toPixels(600), twips::toPixels(420), twips::toPixels(3200),
                            twips::toPixels(400));
    Label1->setGeometry(w - twips::toPixels(1500), twips::toPixels(1050), twips::toPixels(1300),
                        twips::toPixels(360));
    Text1->setGeometry(twips::toPixels(600), twips::toPixels(1020), twips::toPixels(3200),
                       twips::toPixels(400));
    Cmd_OK->setGeometry(w - twips::toPixels(2700), twips::toPixels(1800), twips::toPixels(2300),
                        twips::toPixels(500));
    Cmd_Exit->setGeometry(twips::toPixels(400), twips::toPixels(1800), twips::toPixels(2300),
                          twips::toPixels(500));

    setTabOrder(DataCombo1, Text1);
    setTabOrder(Text1, Cmd_OK);
    setTabOrder(Cmd_OK, Cmd_Exit);

    connect(DataCombo1, &DataCombo::changed, this, &FrmLogin::onUserChosen);
    connect(Cmd_OK, &QPushButton::clicked, this, &FrmLogin::onOk);
    connect(Cmd_Exit, &QPushButton::clicked, this, &FrmLogin::onExit);
    installNumberFilter(Text1, [this] {
        onOk();
        return true;
    });

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    start();
}

void FrmLogin::showDataFileError() {
    seam::message(this, kDataFileError, QStringLiteral("توجه"), seam::Icon::Critical);
}

QString FrmLogin::unwritableFileText(const QString &file) {
    // The path on a line of its own, read left to right but placed at the
    // right like the lines around it.
    return QStringLiteral("امکان نوشتن در اين فايل وجود ندارد :\n\u200F\u202A") +
           QDir::toNativeSeparators(file) +
           QStringLiteral("\u202C\nتا اجازه نوشتن در آن داده نشود ، ورود به برنامه ممکن نيست . لطفا با مدير "
                          "سيستم خود تماس بگيريد");
}

void FrmLogin::start() {
    SharedState &s = shared();
    try {
        const InstallSettings install = InstallSettings::load();
        const QString dataFile = programFolder::file(QStringLiteral("Data/db.mdb"));
        const QString libraryFile = programFolder::file(QStringLiteral("Data/Indicators.mdb"));
        s.ConnStr = makeConnectionString(QDir::toNativeSeparators(dataFile), install.databasePassword);
        s.IndicatorConnStr =
            makeConnectionString(QDir::toNativeSeparators(libraryFile), install.databasePassword);

        // A data file that cannot be written would let the operator in to
        // saves that all fail, and its first reading would leave files
        // beside it that a later run cannot use: found before anything is
        // opened, and named, so that its rights can be mended.
        const QString unwritable = writableFiles::firstUnwritable({dataFile, libraryFile});
        if (!unwritable.isEmpty()) {
            seam::message(this, unwritableFileText(unwritable), QStringLiteral("توجه"), seam::Icon::Critical);
            return;
        }

        Adodc1->setConnectionString(s.ConnStr);
        Adodc1->setRecordSource(QStringLiteral("select * from tblkarbar"));
        Adodc1->refresh();
        checkLayout(s.ConnStr);

        Adodc2->setConnectionString(s.ConnStr);
        Adodc2->setRecordSource(QStringLiteral("select * from tblseting"));
        Adodc2->refresh();

        Recordset &rs = Adodc2->recordset();
        s.PortNumber = textField(rs, "ComPort");
        s.PortBaudRate = textField(rs, "BaudRate");
        s.PortParity = textField(rs, "Parity");
        s.PortDataBits = textField(rs, "Databit");
        s.PortStopBits = textField(rs, "Stopbit");
        // The chosen indicator model: some models' frames need more than a
        // cut (digits sent backwards, a sign carried in a status byte).
        const double id = rs.number(QStringLiteral("WIndicatorID"));
        if (id < -32768 || id > 32767)
            throw DataError(QStringLiteral("WIndicatorID out of range"));
        s.IndicatorID = static_cast<qint16>(id);
        s.WeightStart = byteField(rs, "SW");
        s.WeightLength = byteField(rs, "CN");
        s.FrameSign = byteField(rs, "Sgn");
    } catch (const DataError &) {
        showDataFileError();
    }
}

void FrmLogin::onUserChosen() {
    const QString bound = DataCombo1->boundText();
    if (bound.isEmpty())
        return; // a text that names no row chooses nobody
    SelKarbarId = bound.toInt();
    Text1->setFocus();
}

void FrmLogin::onOk() {
    if (DataCombo1->text().isEmpty()) {
        seam::message(this, QStringLiteral(" لطفا نام کاربري را انتخاب نمائيد "), QStringLiteral("خطاي ورود"),
                      seam::Icon::Exclamation);
        DataCombo1->setFocus();
        return;
    }
    if (Text1->text().trimmed().isEmpty()) {
        seam::message(this, QStringLiteral(" لطفا کلمه عبور را وارد نمائيد "), QStringLiteral("خطاي ورود"),
                      seam::Icon::Exclamation);
        Text1->setFocus();
        return;
    }
    SharedState &s = shared();
    bool match = false;
    try {
        checkLayout(s.ConnStr);
        Adodc1->setRecordSource(QStringLiteral("select * from tblkarbar where karbarid=") +
                                QString::number(SelKarbarId));
        Adodc1->refresh();
        Recordset &rs = Adodc1->recordset();
        // A row that vanished since it was chosen is a wrong password.
        match = !rs.isEmpty() && PasswordMatches(Text1->text(), rs.field(QStringLiteral("password")));
        if (match) {
            s.UserName = rs.field(QStringLiteral("karbarname")).toString();
            s.UserId = static_cast<qint32>(rs.integer(QStringLiteral("karbarid")));
            s.CanEnterWeight = absFlag(rs, "EnterWeight");
            s.CanEdit = absFlag(rs, "EditRecord");
            s.CanDelete = absFlag(rs, "DeleteRecord");
            if (absFlag(rs, "admin") == 1) {
                s.IsAdmin = true;
                s.CanEnterWeight = s.CanEdit = s.CanDelete = 255;
            } else {
                s.IsAdmin = false;
            }
        }
    } catch (const DataError &) {
        showDataFileError();
        return;
    }
    if (match) {
        const bool switching = s.IsUserSwitch;
        m_loggedIn = true;
        emit loggedIn();
        close();
        if (!switching && windows().mainWindow)
            windows().mainWindow(nullptr);
        return;
    }
    try {
        Adodc1->setRecordSource(QStringLiteral("select * from tblkarbar"));
        Adodc1->refresh();
    } catch (const DataError &) {
    }
    seam::message(this, QStringLiteral(" کلمه عبور شما اشتباه است "), QStringLiteral("خطا"),
                  seam::Icon::Critical);
    Text1->selectAll();
    Text1->setFocus();
}

void FrmLogin::onExit() { seam::endProgram(); }

void FrmLogin::closeEvent(QCloseEvent *e) {
    // The window goes after a login, or as the program ends.
    if (m_loggedIn || seam::programEnding()) {
        e->accept();
        return;
    }
    // Closed by the window system (Alt+F4, the task bar) before a login, at
    // start or for a change of user: what the exit button does. A change of
    // user closed that way must not hand the main window back to the user
    // who asked to leave it; the window stays until the program has ended.
    e->ignore();
    seam::endProgram();
}
