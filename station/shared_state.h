#pragma once
// The program-wide values that windows hand to each other. One instance per
// process, empty at start, never persisted.

#include <QString>
#include <QtGlobal>
#include <functional>

struct SharedState {
    // Which program runs: 3 (full) or 1 (smaller). Set by the entry point.
    int Edition = 3;

    QString ConnStr;
    QString IndicatorConnStr;

    qint32 UserId = 0;
    QString UserName;
    bool IsAdmin = false;
    quint8 CanEnterWeight = 0;
    quint8 CanEdit = 0;
    quint8 CanDelete = 0;
    bool IsUserSwitch = false;

    QString PortNumber;
    QString PortBaudRate;
    QString PortParity;
    QString PortDataBits;
    QString PortStopBits;
    quint8 WeightStart = 0;
    quint8 WeightLength = 0;
    quint8 FrameSign = 0;
    qint16 IndicatorID = 0;

    qint32 SelectedReceiptId = 0;
    bool EditMode = false;

    QString ReportFormula;
    QString NetWeightWords;
    bool IsGhabzPrint = false;
    QString ReportFile;
    QString ReportFromDate;
    QString ReportToDate;

    qint32 NewKalaID = 0;
    qint32 NewMoshtariID = 0;
    qint32 NewRanandeID = 0;
    qint32 NewMabdamaghsadID = 0;
    qint32 NewKhodroID = 0;
    bool AddForMabda = false;
};

SharedState &shared();
// Back to the empty start state (tests; the edition is kept).
void resetShared();

// What the main window offers to the windows of later layers, which may not
// reach it directly. Unset services do nothing.
struct StationServices {
    std::function<void()> refreshReceiptLists;  // re-run the main window's receipt list
    std::function<void()> refreshMasterLists;   // re-read its goods and customer lists
    std::function<void()> closeLiveWeightPort;  // the indicator tool takes the port
    std::function<QString()> liveWeightText;    // the caption of the weight display
};
StationServices &services();
