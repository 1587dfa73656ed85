// The live test tab of the indicator tool: a library model's frame
// parameters applied to what an indicator sends on a chosen port. The weight
// is decoded as the main window's live weight link decodes that model's
// frames; only frames of at least CountByte - 2 characters are shown, and no
// watchdog clears the display.

#include "admin/indicators/frm_test_indicator.h"

#include "admin/indicators/tool_controls.h"
#include "platform/data_combo.h"
#include "platform/data_control.h"
#include "platform/seams.h"
#include "platform/serial_port.h"
#include "station/common/number_display.h"
#include "station/common/number_reading.h"
#include "station/main_window/live_weight.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace indicatorTool;

namespace {
const QString kModelsByNameSource =
    QStringLiteral("select * from TblIndicators  order by  FarsiIndicator collate PERSIAN");
const QString kOneModelSource = QStringLiteral("select * from TblIndicators  where ID = ");

// A frame parameter of the model row: a whole number 0 to 255.
quint8 frameParameter(Recordset &rs, const char *field) {
    const qint64 v = rs.integer(QLatin1String(field));
    if (v < 0 || v > 255)
        throw DataError(QStringLiteral("%1 is out of range: %2").arg(QLatin1String(field)).arg(v));
    return quint8(v);
}
} // namespace

void FrmTestIndicator::buildTestTab(QWidget *page) {
    auto *modelCaption = label(QString(), QStringLiteral("انتخاب نام نمايشگر باسكول "), page);
    place(modelCaption, 9400, 200, 1800, 330);
    Combo6 = new DataCombo(QStringLiteral("Combo6"), DataCombo::PickOnly, page);
    Combo6->setRowSource(Adodc2);
    Combo6->setListField(QStringLiteral("FarsiIndicator"));
    Combo6->setBoundColumn(QStringLiteral("ID"));
    place(Combo6, 7500, 600, 3700, 330);

    Frame1 = new QGroupBox(QStringLiteral(" تنظيمات پورت نمايشگر باسكول            "), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 7500, 1100, 3700, 3100);
    m_testLists = portLists(Frame1, {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5"});

    Command1 = button(QStringLiteral("Command1"), QStringLiteral("برقراري ارتباط"), page);
    place(Command1, 9400, 4350, 1800, 450);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("قطع ارتباط"), page);
    place(Command2, 7500, 4350, 1800, 450);
    Command2->setEnabled(false);

    auto *weightCaption = label(QString(), QStringLiteral("نمايش وزن"), page);
    weightCaption->setAlignment(Qt::AlignCenter);
    place(weightCaption, 150, 200, 7200, 330);
    // The weight reads left to right, a sign in front, as on the indicator.
    Command3 = new NumberDisplay(QStringLiteral("Command3"), page);
    Command3->setText(QStringLiteral("123456"));
    Command3->setFont(QFont(QStringLiteral("B Titr"), 72, QFont::Bold));
    place(Command3, 150, 600, 7200, 3600);

    Label10 = label(QStringLiteral("Label10"), QStringLiteral("وضعيت ارتباط"), page);
    place(Label10, 5800, 4400, 1550, 330);
    Label9 = label(QStringLiteral("Label9"), QString(), page);
    place(Label9, 150, 4400, 5600, 330);
    setStatus(Label9, notConnectedText(), Red);

    MSComm1 = new SerialPort(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));

    connect(Combo6, &DataCombo::changed, this, &FrmTestIndicator::onModelChanged);
    connect(Command1, &QPushButton::clicked, this, &FrmTestIndicator::onTestConnect);
    connect(Command2, &QPushButton::clicked, this, &FrmTestIndicator::onTestDisconnect);
    connect(MSComm1, &SerialPort::onComm, this, &FrmTestIndicator::onTestComm);
    // A device that vanishes ends the test as the disconnect button does.
    connect(MSComm1, &SerialPort::closedItself, this, &FrmTestIndicator::onTestDisconnect);
}

void FrmTestIndicator::onModelChanged() {
    bool ok = false;
    const qint32 id = Combo6->boundText().toInt(&ok);
    SelIndicatorID = ok ? id : 0;
}

void FrmTestIndicator::refreshTestModels(const QString &source) {
    Adodc2->setRecordSource(source);
    Adodc2->refresh();
}

void FrmTestIndicator::onTestConnect() {
    if (anyEmpty(m_testLists) || Combo6->text().isEmpty()) {
        seam::message(this, QStringLiteral("نام نمايشگر و تنظيمات مربوط به آنرا به درستي وارد نماييد"),
                      errorTitle(), seam::Icon::Critical);
        return;
    }
    try {
        int port = 0;
        if (!portNumber(m_testLists[0]->currentText(), &port))
            throw SerialError("the port number is no whole number");
        MSComm1->setCommPort(port);
        MSComm1->setSettings(settingsText(m_testLists));
        MSComm1->setRThreshold(1);
        MSComm1->setSThreshold(1);
        MSComm1->setInputLen(1);
        MSComm1->setPortOpen(true);
    } catch (const SerialError &) {
        seam::message(this, serialFailureText(), errorTitle(), seam::Icon::Critical);
        return;
    }
    Command1->setEnabled(false);
    Command2->setEnabled(true);
    Command3->setText(QStringLiteral("-----"));
    TestFrame.clear();
    try {
        // While the test runs, the model list offers only this model.
        refreshTestModels(kOneModelSource + QString::number(SelIndicatorID));
        Recordset &rs = Adodc2->recordset();
        if (rs.isEmpty())
            throw DataError(QStringLiteral("no model %1").arg(SelIndicatorID));
        // All four or none: a row with one unusable value changes nothing.
        const quint8 sign = frameParameter(rs, "Sign");
        const quint8 countByte = frameParameter(rs, "CountByte");
        const quint8 startWeight = frameParameter(rs, "StartWeight");
        const quint8 countNum = frameParameter(rs, "CountNum");
        TestIndicatorID = SelIndicatorID;
        TestSign = sign;
        TestCountByte = countByte;
        TestStartWeight = startWeight;
        TestCountNum = countNum;
    } catch (const DataError &) {
        seam::message(this, serialFailureText(), errorTitle(), seam::Icon::Critical);
    }
}

void FrmTestIndicator::onTestDisconnect() {
    MSComm1->setPortOpen(false);
    Command1->setEnabled(true);
    Command2->setEnabled(false);
    setStatus(Label9, notConnectedText(), Red);
    try {
        refreshTestModels(kModelsByNameSource);
    } catch (const DataError &) {
    }
}

void FrmTestIndicator::onTestComm() {
    if (MSComm1->commEvent() != SerialPort::EventReceive)
        return;
    receiveTestCharacter(MSComm1->input());
}

void FrmTestIndicator::receiveTestCharacter(const QString &character) {
    setStatus(Label9, QStringLiteral("ارتباط با نمايشگر برقرار است"), Green);
    if (character.size() != 1) { // the read yielded no character
        Command3->setText(errorCaption());
        return;
    }
    TestFrame += character;
    if (character.at(0).unicode() != TestSign) {
        // A wrong delimiter or baud rate never ends a frame: keep the newest
        // characters only, as the main window's link does.
        if (TestFrame.size() > LiveWeightLink::BufferLimit)
            TestFrame.remove(0, TestFrame.size() - LiveWeightLink::BufferLimit);
        return;
    }
    // The delimiter belongs to the frame, for its length and for positions.
    if (TestFrame.size() >= int(TestCountByte) - 2)
        showTestWeight(TestFrame);
    TestFrame.clear();
}

void FrmTestIndicator::showTestWeight(const QString &frame) {
    double weight = 0;
    if (!LiveWeightLink::frameWeight(frame, TestIndicatorID, TestStartWeight, TestCountNum, &weight)) {
        Command3->setText(errorCaption());
        return;
    }
    Command3->setText(PlainNumberText(weight));
}
