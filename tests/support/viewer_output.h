#pragma once
// Lets the event loop run a viewer's save or print to its end, as the
// operator's program does between steps (no sleep, no timer of the test).

#include "platform/report/report_viewer.h"

#include <QCoreApplication>

// False when the output was still under way after that many passes.
inline bool finishOutput(const ReportViewer *viewer, int passes = 100000) {
    for (int i = 0; viewer->outputting() && i < passes; ++i)
        QCoreApplication::processEvents();
    return !viewer->outputting();
}
