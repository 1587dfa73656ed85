/*
 * Builds the indicator tool's three-tab window and runs the capture tab. The constructor creates
 * three data controls and the tabs, then calls load. load points each data control at the
 * indicator connection and closes the main window's live weight port. On the capture tab, a
 * connect opens MSComm2 to read one character per event. Each character is added to CapCharFrame,
 * to Text1 and, as its decimal code, to CapByteFrame; at the 100th the port closes, and the frames
 * are written to the capture file and added as a row through Adodc1. Changing tab or closing the
 * window closes an open port.
 */
#include "admin/indicators/frm_test_indicator.h"

#include "admin/copy_failure.h"

#include "admin/indicators/tool_controls.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/serial_port.h"
#include "platform/twips.h"
#include "station/shared_state.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>

using namespace indicatorTool;

namespace {
// Adodc1's source: the stored captures, to which addCaptureRow appends a row.
const QString kCapturesSource = QStringLiteral("select * from GetIndicatorData  ");
// Adodc2's source, in Persian name order; Combo6 lists it, and the live test swaps it for a
// one-model source while a test runs.
const QString kModelsByNameSource =
    QStringLiteral("select * from TblIndicators  order by  FarsiIndicator collate PERSIAN");
// Adodc3's source, in id order; onSaveModel adds its new rows through it.
const QString kModelsByIdSource = QStringLiteral("select * from TblIndicators   order  by id");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// m_settingsWindow is a QPointer, so a settings window deleted meanwhile reads as null in
// refreshSettingsModelList.
FrmTestIndicator::FrmTestIndicator(QWidget *parent) : QWidget(parent), m_settingsWindow(parent) {
    setObjectName(QStringLiteral("FrmTestIndicator"));
    // A blank or missing supplier address leaves the title as it is; otherwise it follows " - ".
    const QString web = InstallSettings::load().supplierWeb.trimmed();
    setWindowTitle(QStringLiteral("فرم تست و دريافت داده هاي نمايشگرهاي باسكول") +
                   (web.isEmpty() ? QString() : QStringLiteral(" - ") + web));
    // A fixed dialog: no minimise or maximise button, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Each close deletes the window, so the constructor, and load with it, runs once for each
    // opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    // Sizes and positions are given in twips and converted by twips::toPixels.
    setFixedSize(twips::toPixels(11415), twips::toPixels(7695));
    // Centred on the primary screen's free area; with no primary screen the window keeps its
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The data controls exist before the tabs, because buildTestTab binds Combo6 to Adodc2.
    Adodc1 = new DataControl(QStringLiteral("Adodc1"), this);
    Adodc2 = new DataControl(QStringLiteral("Adodc2"), this);
    Adodc3 = new DataControl(QStringLiteral("Adodc3"), this);

    XTab1 = new QTabWidget(this);
    XTab1->setObjectName(QStringLiteral("XTab1"));
    place(XTab1, 0, 0, 11415, 7695);
    auto page = [this](const QString &caption) {
        auto *p = new QWidget;
        XTab1->addTab(p, caption);
        return p;
    };
    // Pages are added in the order of the Tab enum: CaptureTab 0, LiveTestTab 1, LibraryTab 2.
    buildCaptureTab(page(QStringLiteral(" دريافت داده هاي نمايشگر باسكول ")));
    buildTestTab(page(QStringLiteral(" تست پورت خروجي نمايشگر باسكول ")));
    buildLibraryTab(page(QStringLiteral(" اضافه نمودن نمايشگر جديد ")));
    XTab1->setCurrentIndex(CaptureTab);
    // Connected only after the pages exist and the first tab is current, so building the window
    // fires no onTabChanged.
    connect(XTab1, &QTabWidget::currentChanged, this, &FrmTestIndicator::onTabChanged);

    // Runs last, once the controls bound to the data sources exist.
    load();
}

FrmTestIndicator::~FrmTestIndicator() = default;

// Static, so the copy lambda in onSaveCaptureCopy can call it without this.
QString FrmTestIndicator::captureFile() { return programFolder::file(QStringLiteral("Data/Output.txt")); }

QString FrmTestIndicator::libraryFile() {
    // The library the program works on is the one its connection names.
    const QString source = parseConnectionString(shared().IndicatorConnStr).dataSource;
    // With no data source in the connection string, the program folder's Data/Indicators.mdb is
    // taken.
    return source.isEmpty() ? programFolder::file(QStringLiteral("Data/Indicators.mdb")) : source;
}

void FrmTestIndicator::load() {
    // Each step that fails is passed over; the next one runs.
    const QString connStr = shared().IndicatorConnStr;
    // The three controls share one connection, each with its own source; a DataError in one still
    // lets the others load.
    const std::pair<DataControl *, QString> controls[] = {
        {Adodc1, kCapturesSource}, {Adodc2, kModelsByNameSource}, {Adodc3, kModelsByIdSource}};
    for (const auto &[control, source] : controls) {
        try {
            control->setConnectionString(connStr);
            control->setRecordSource(source);
            control->refresh();
        } catch (const DataError &) {
        }
    }
    // The tool takes the scale's port: the main window receives nothing more
    // until the program starts again.
    if (services().closeLiveWeightPort)
        services().closeLiveWeightPort();
}

void FrmTestIndicator::onTabChanged() {
    // Both ports are checked, so whichever tab was left, its port closes and its buttons and
    // status are reset.
    if (MSComm1->portOpen())
        onTestDisconnect();
    if (MSComm2->portOpen())
        onCaptureDisconnect();
}

void FrmTestIndicator::closeEvent(QCloseEvent *event) {
    // Closing the window closes both of its ports; nothing is written.
    MSComm1->setPortOpen(false);
    MSComm2->setPortOpen(false);
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- capture tab

void FrmTestIndicator::buildCaptureTab(QWidget *page) {
    Frame2 = new QGroupBox(QStringLiteral(" تنظيمات پورت نمايشگر باسكول            "), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 7500, 150, 3700, 3100);
    // The five lists in order: port, baud rate, parity, data bits, stop bits, as the capture
    // file's settings line names them.
    m_captureLists = portLists(Frame2, {"Combo21", "Combo22", "Combo23", "Combo24", "Combo25"});

    Command11 = button(QStringLiteral("Command11"), QStringLiteral("برقراري ارتباط"), page);
    place(Command11, 9400, 3400, 1800, 450);
    Command22 = button(QStringLiteral("Command22"), QStringLiteral("قطع ارتباط"), page);
    place(Command22, 7500, 3400, 1800, 450);
    // Disconnect starts disabled; connect and disconnect swap the two buttons.
    Command22->setEnabled(false);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("تهيه فايل تكست"), page);
    place(Command4, 9400, 4000, 1800, 450);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("تهيه فايل اكسس"), page);
    place(Command5, 7500, 4000, 1800, 450);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("راهنما"), page);
    place(Command7, 7500, 4600, 3700, 450);
    Label20 = label(QStringLiteral("Label20"), QStringLiteral("تنظيمات نمايشگر را به دقت انجام دهيد"), page);
    Label20->setAlignment(Qt::AlignCenter);
    place(Label20, 7500, 5200, 3700, 330);

    auto *weightCaption = label(QString(), QStringLiteral("Weight Frame"), page);
    place(weightCaption, 150, 150, 7200, 300);
    Text1 = new QPlainTextEdit(page);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLayoutDirection(Qt::LeftToRight);
    place(Text1, 150, 450, 7200, 1300);
    auto *byteCaption = label(QString(), QStringLiteral("Byte Frame"), page);
    place(byteCaption, 150, 1850, 7200, 300);
    Text2 = new QPlainTextEdit(page);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setLayoutDirection(Qt::LeftToRight);
    place(Text2, 150, 2150, 7200, 2700);

    Label15 = label(QStringLiteral("Label15"), QStringLiteral("وضعيت ارتباط"), page);
    place(Label15, 5800, 5000, 1550, 330);
    Label16 = label(QStringLiteral("Label16"), QString(), page);
    place(Label16, 150, 5000, 5600, 330);
    setStatus(Label16, notConnectedText(), Red);
    Label17 = label(QStringLiteral("Label17"), QString(), page);
    Label17->setWordWrap(true);
    place(Label17, 150, 5450, 7200, 900);
    setStatus(Label17, QString(), Blue);

    MSComm2 = new SerialPort(this);
    MSComm2->setObjectName(QStringLiteral("MSComm2"));

    connect(Command11, &QPushButton::clicked, this, &FrmTestIndicator::onCaptureConnect);
    connect(Command22, &QPushButton::clicked, this, &FrmTestIndicator::onCaptureDisconnect);
    connect(Command4, &QPushButton::clicked, this, &FrmTestIndicator::onSaveCaptureCopy);
    connect(Command5, &QPushButton::clicked, this, &FrmTestIndicator::onSaveLibraryCopy);
    connect(Command7, &QPushButton::clicked, this, &FrmTestIndicator::onHelp);
    connect(MSComm2, &SerialPort::onComm, this, &FrmTestIndicator::onCaptureComm);
    // A device that vanishes ends the capture as the disconnect button does.
    connect(MSComm2, &SerialPort::closedItself, this, &FrmTestIndicator::onCaptureDisconnect);
}

void FrmTestIndicator::setText1(const QString &text) {
    m_text1 = text;
    Text1->setPlainText(text);
}

void FrmTestIndicator::onCaptureConnect() {
    // Each of the five lists needs a choice before the port is tried.
    if (anyEmpty(m_captureLists)) {
        seam::message(this, QStringLiteral("تمامي تنظيمات مقابل را انجام دهيد"), errorTitle(),
                      seam::Icon::Critical);
        return;
    }
    try {
        int port = 0;
        // A port text that is not a whole number is handled as a failed open.
        if (!portNumber(m_captureLists[0]->currentText(), &port))
            throw SerialError("the port number is no whole number");
        MSComm2->setCommPort(port);
        MSComm2->setSettings(settingsText(m_captureLists));
        // Thresholds and input length of 1: each receive event carries one character, which
        // receiveCaptureCharacter expects.
        MSComm2->setRThreshold(1);
        MSComm2->setSThreshold(1);
        MSComm2->setInputLen(1);
        MSComm2->setPortOpen(true);
    } catch (const SerialError &) {
        seam::message(this, serialFailureText(), errorTitle(), seam::Icon::Critical);
        return;
    }
    // Only after the port opened: the buttons swap and the previous capture's frames and display
    // are cleared, so counting starts again at 0.
    Command11->setEnabled(false);
    Command22->setEnabled(true);
    CapCharFrame.clear();
    CapByteFrame.clear();
    setText1(QString());
    Text2->clear();
    Label17->setVisible(false);
}

void FrmTestIndicator::onCaptureDisconnect() {
    // The frames are kept; only the port, buttons and status are reset.
    MSComm2->setPortOpen(false);
    Command11->setEnabled(true);
    Command22->setEnabled(false);
    setStatus(Label16, notConnectedText(), Red);
}

void FrmTestIndicator::onCaptureComm() {
    // Events other than a receive are ignored.
    if (MSComm2->commEvent() != SerialPort::EventReceive)
        return;
    receiveCaptureCharacter(MSComm2->input());
}

void FrmTestIndicator::receiveCaptureCharacter(const QString &character) {
    // A capture ends at its 100th character; the port closes there.
    if (CapCharFrame.size() >= CaptureLength)
        return;
    setStatus(Label16, QStringLiteral("ارتباط با دستگاه برقرار شد لطفا كمي صبر كنيد"), Green);
    // A read of zero or several characters puts the error caption in Text1 and is not counted.
    if (character.size() != 1) { // the read yielded no character
        setText1(errorCaption());
        return;
    }
    CapCharFrame += character;
    QString shown = m_text1 + character;
    // Example: the 40th character added to 39 shown empties the box, so it holds 0 to 39
    // characters; after 100 characters, Text1 holds the last 20.
    if (shown.size() == Text1Length)
        shown.clear();
    setText1(shown);
    // A character 'A' adds " - 65".
    CapByteFrame += QStringLiteral(" - ") + QString::number(character.at(0).unicode());
    if (CapCharFrame.size() != CaptureLength)
        return;

    Label17->setText(QStringLiteral(
        "داده ها دريافت شد. لطفا با استفاده از كليد تهيه فايل جهت ارسال فايل ايجاد شده را ذخيره كنيد"));
    Label17->setVisible(true);
    // The port closes at the 100th character, before the file and the row are written.
    onCaptureDisconnect();
    Text2->setPlainText(CapByteFrame);
    // A failed write skips the row, and the error caption replaces Text1 and m_text1.
    if (!writeCaptureFile()) {
        setText1(errorCaption());
        return;
    }
    try {
        addCaptureRow();
    } catch (const DataError &) {
        setText1(errorCaption());
    }
}

bool FrmTestIndicator::writeCaptureFile() {
    // The captured characters go out as the bytes received, control
    // characters unchanged; the texts around them as UTF-8.
    QByteArray bytes = InstallSettings::load().makerLine.toUtf8();
    bytes += QByteArrayLiteral("\r\n\r\n\r\n");
    // The frames go out one byte per character.
    bytes += CapByteFrame.toLatin1() + kCrLf.toLatin1();
    bytes += m_text1.toLatin1() + kCrLf.toLatin1();
    bytes +=
        (QStringLiteral("ComPort-BaudRate-Parity-Databit-StopBit: ") + joinedTexts(m_captureLists) + kCrLf)
            .toUtf8();
    bytes += kCrLf.toLatin1();
    // Written beside the old file and put in its place whole: an earlier
    // capture is never left half-overwritten.
    QSaveFile file(captureFile());
    // On a failed open or commit, false is returned and the earlier capture file stays unchanged.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

void FrmTestIndicator::addCaptureRow() {
    Recordset &rs = Adodc1->recordset();
    const QDateTime now = seam::now();
    // A failure in any field or in update cancels the new row and rethrows, and
    // receiveCaptureCharacter shows the error caption.
    rs.addNew();
    try {
        rs.setField(QStringLiteral("DataFrameByte"), CapByteFrame);
        rs.setField(QStringLiteral("DataFrameChar"), CapCharFrame);
        rs.setField(QStringLiteral("PortSeting"), joinedTexts(m_captureLists));
        // The date in ISO year-month-day form, the time as 24-hour HH:mm:ss.
        rs.setField(QStringLiteral("date"), now.date().toString(Qt::ISODate));
        rs.setField(QStringLiteral("time"), now.time().toString(QStringLiteral("HH:mm:ss")));
        rs.update();
    } catch (const DataError &) {
        rs.cancelUpdate();
        throw;
    }
    // Refreshed only after a successful update.
    Adodc1->refresh();
}

void FrmTestIndicator::saveCopy(const QString &filter, const std::function<void(const QString &)> &copyTo) {
    // The dialog asks no overwrite question, because the check for an existing file is made below.
    const QString name = seam::saveFileName(this, QString(), filter, {}, seam::ExistingFile::CallerChecks);
    if (name.isEmpty())
        return;
    // Never over an existing file; the name is used as the dialog gave it.
    try {
        // An existing file is reported through copyFailure like any failed copy.
        if (QFileInfo::exists(name))
            throw DataError(QStringLiteral("%1 exists already").arg(name));
        copyTo(name);
    } catch (const DataError &e) {
        copyFailure::show(this, name, e.cause());
    }
}

void FrmTestIndicator::onSaveCaptureCopy() {
    // Nothing to copy before the first capture: no name is asked for.
    if (!QFileInfo(captureFile()).isFile()) {
        seam::message(
            this,
            QStringLiteral("هنوز داده اي از نمايشگر دريافت نشده است . ابتدا با كليد برقراري ارتباط داده "
                           "هاي نمايشگر را دريافت كنيد"),
            QStringLiteral("توجه"), seam::Icon::Information);
        return;
    }
    saveCopy(QStringLiteral("Bascule Indicator Data.TxtBID (*.TxtBID)"), [](const QString &target) {
        // QFile::copy fails when the target exists or cannot be written; the cause names the
        // target's folder.
        if (!QFile::copy(captureFile(), target))
            throw DataError(QStringLiteral("cannot copy the capture file to %1").arg(target),
                            newFileFailureCause(QFileInfo(target).absolutePath()));
    });
}

void FrmTestIndicator::onSaveLibraryCopy() {
    // The library is open and written by this program: a consistent copy
    // comes from the database itself, not from its file's bytes.
    saveCopy(QStringLiteral("Bascule Indicator Data.MdbBID (*.MdbBID)"),
             [](const QString &target) { Database::open(shared().IndicatorConnStr)->backupTo(target); });
}

void FrmTestIndicator::onHelp() {
    // The help page lies in the program folder's Help directory.
    seam::openPage(programFolder::file(QStringLiteral("Help/AddIndicator.htm")));
}
