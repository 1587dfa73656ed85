#include "admin/admin_windows.h"
#include "admin/indicators/frm_test_indicator.h"
#include "platform/seams.h"

void openIndicatorTool(QWidget *parent) {
    // The load runs when the window is made; it deletes itself when closed.
    seam::showModal(new FrmTestIndicator(parent));
}
