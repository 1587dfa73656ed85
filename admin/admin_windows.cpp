#include "admin/admin_windows.h"

#include "admin/definitions/frm_define.h"
#include "platform/seams.h"
#include "station/window_registry.h"

#include <QTabWidget>

void registerAdminWindows() {
    windows().define = [](QWidget *parent, int tab) {
        // The load runs when the form is made, before the tab is chosen.
        auto *form = new FrmDefine(parent);
        form->tabControl()->setCurrentIndex(tab);
        seam::showModal(form);
    };
}
