#include "edition1/edition1_windows.h"

#include "edition1/frm_define.h"
#include "edition1/frm_new.h"
#include "edition1/frm_reports.h"
#include "edition1/frm_view.h"
#include "platform/seams.h"
#include "station/window_registry.h"

#include <QTabWidget>

void registerEdition1Windows() {
    WindowRegistry &w = windows();
    // Made when shown and gone when closed.
    auto modal = [](QWidget *window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        seam::showModal(window);
    };
    w.weighingForm = [modal](QWidget *parent) { modal(new edition1::FrmNew(parent)); };
    w.receiptView = [modal](QWidget *parent) { modal(new edition1::FrmView(parent)); };
    w.reports = [modal](QWidget *parent) { modal(new edition1::FrmReports(parent)); };
    w.define = [modal](QWidget *parent, int tab) {
        // The load runs when the form is made, before the tab is chosen.
        auto *form = new edition1::FrmDefine(parent);
        form->tabControl()->setCurrentIndex(tab);
        modal(form);
    };
}
