/*
 * Fills the window registry with factories for the main, weighing, waiting and login windows, so
 * other code opens them through windows().
 */
#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
#include "station/printing/frm_waiting.h"
#include "station/weighing/frm_new.h"
#include "station/window_registry.h"

#include "platform/seams.h"

void registerStationWindows()
{
    WindowRegistry &w = windows();
    w.mainWindow = [](QWidget *) {
        auto *main = new FrmMain;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->showMaximized();
    };
    w.weighingForm = [](QWidget *parent) {
        auto *form = new FrmNew(parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        seam::showModal(form);
    };
    w.waiting = [](QWidget *parent) {
        auto *waiting = new FrmWaiting(parent);
        waiting->setAttribute(Qt::WA_DeleteOnClose);
        seam::showModal(waiting);
    };
    w.login = [](QWidget *parent) {
        // Unlike the other three factories, this one sets no WA_DeleteOnClose.
        auto *login = new FrmLogin(parent);
        seam::showModal(login);
    };
}
