#include "start.h"

#include "admin/admin_windows.h"
#include "edition1/edition1_windows.h"
#include "platform/enter_key.h"
#include "platform/guarded_application.h"
#include "platform/qt_translation.h"
#include "platform/report/fonts.h"
#include "platform/seams.h"
#include "platform/station_style.h"
#include "station/login/frm_login.h"
#include "station/main_window/frm_main.h"
#include "station/shared_state.h"
#include "station/window_registry.h"

int startProgram(int argc, char **argv, int edition)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(edition == 1 ? QStringLiteral("TolvarV1") : QStringLiteral("TolvarV3"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installInterfaceFont();
    installStationStyle();
    // Qt's own buttons and dialogs speak Persian; Enter presses the focused
    // button in every window.
    loadQtPersianTranslation();
    installEnterPressesButtons();
    // The program ends by its exit buttons, not when its last window closes
    // (the login closes before the main window opens).
    QApplication::setQuitOnLastWindowClosed(false);

    shared().Edition = edition;
    registerStationWindows();
    registerAdminWindows();
    if (edition == 1)
        registerEdition1Windows();

    auto *login = new FrmLogin;
    login->show();
    return app.exec();
}
