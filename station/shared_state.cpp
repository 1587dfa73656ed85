#include "station/shared_state.h"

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
