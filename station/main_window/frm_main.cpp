#include "station/main_window/frm_main.h"
FrmMain::FrmMain(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmMain")); }
