#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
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
    w.login = [](QWidget *parent) {
        auto *login = new FrmLogin(parent);
        seam::showModal(login);
    };
}
