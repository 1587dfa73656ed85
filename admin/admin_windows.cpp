#include "admin/admin_windows.h"

#include "admin/about_help/frm_about.h"
#include "admin/about_help/frm_help.h"
#include "admin/definitions/frm_define.h"
#include "admin/report_selection/frm_reports.h"
#include "admin/settings/frm_setting.h"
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
    // Made when shown and gone when closed.
    auto modal = [](QWidget *window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        seam::showModal(window);
    };
    windows().reports = [modal](QWidget *parent) { modal(new FrmReports(parent)); };
    windows().help = [modal](QWidget *parent) { modal(new FrmHelp(parent)); };
    windows().about = [modal](QWidget *parent) { modal(new FrmAbout(parent)); };
    windows().settings = [modal](QWidget *parent) { modal(new FrmSetting(parent)); };
}
