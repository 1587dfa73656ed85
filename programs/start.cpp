#include "start.h"

#include "admin/admin_windows.h"
#include "edition1/edition1_windows.h"
#include "platform/enter_key.h"
#include "platform/qt_translation.h"
#include "platform/report/fonts.h"
#include "platform/seams.h"
#include "station/login/frm_login.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "station/main_window/frm_main.h"

#include <QApplication>

namespace {
// Every handler catches the failures its window expects; this is the last
// guard, so that a failure nobody expected never ends the operator's program.
class StationApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            qWarning("unhandled failure: %s", e.what());
            seam::message(nullptr, QStringLiteral("خطايي در نرم افزار رخ داده است "), QStringLiteral("خطا"),
                          seam::Icon::Critical);
        } catch (...) {
            seam::message(nullptr, QStringLiteral("خطايي در نرم افزار رخ داده است "), QStringLiteral("خطا"),
                          seam::Icon::Critical);
        }
        return false;
    }
};
} // namespace

int startProgram(int argc, char **argv, int edition)
{
    StationApplication app(argc, argv);
    QApplication::setApplicationName(edition == 1 ? QStringLiteral("TolvarV1") : QStringLiteral("TolvarV3"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    installInterfaceFont();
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
