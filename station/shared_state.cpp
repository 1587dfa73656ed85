/*
 * Holds the process's one SharedState and StationServices behind accessors, resets the state for
 * tests, and clears the pending master-data ids when that form closes.
 */
#include "station/shared_state.h"

#include <QObject>

namespace {
SharedState g_state;
StationServices g_services;
} // namespace

SharedState &shared() { return g_state; }

void resetShared()
{
    const int edition = g_state.Edition;
    g_state = SharedState();
    g_state.Edition = edition;
}

StationServices &services() { return g_services; }

void handOffsAtClose(QObject *opener) {
    if (auto *receiver = dynamic_cast<HandOffReceiver *>(opener))
        receiver->takeHandOffs();
    SharedState &s = g_state;
    s.NewKalaID = 0;
    s.NewMoshtariID = 0;
    s.NewRanandeID = 0;
    s.NewMabdamaghsadID = 0;
    s.NewKhodroID = 0;
}
