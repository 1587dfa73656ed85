#pragma once
// The program-wide values that windows hand to each other. One instance per
// process, empty at start, never persisted.

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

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

// A window that opens the master-data form to add a name it misses. A name
// saved there reaches that window alone: its timer may take a saved name
// while the master-data form is open, and when that form closes the window
// takes every value still pending (the last saved of each list).
class HandOffReceiver {
public:
    virtual void takeHandOffs() = 0;

protected:
    ~HandOffReceiver() = default;
};

// The master-data form closes: `opener`, the window that opened it, takes
// what is still pending when it is a HandOffReceiver; then nothing is
// pending any more, so no other window (one opened later on a stored
// receipt) takes a name meant for this one.
void handOffsAtClose(QObject *opener);

// What the main window offers to the windows of later layers, which may not
// reach it directly. Unset services do nothing.
struct StationServices {
    std::function<void()> refreshReceiptLists;  // re-run the main window's receipt list
    std::function<void()> refreshMasterLists;   // re-read its goods and customer lists
    std::function<void()> closeLiveWeightPort;  // the indicator tool takes the port
    std::function<QString()> liveWeightText;    // the caption of the weight display
};
StationServices &services();
