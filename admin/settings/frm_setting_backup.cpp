// The settings window's database tab: a backup copies the data file to a file
// of the user's choosing; a restore puts a chosen backup in its place.

#include "admin/copy_failure.h"
#include "admin/settings/data_file_restore.h"
#include "admin/settings/frm_setting.h"
#include "admin/settings/setting_common.h"
#include "platform/backup.h"
#include "platform/database.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "station/shared_state.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <utility>

using setting::place;

namespace {
const QString kFilter = QStringLiteral("Bascule DataBase Backup.BDB (*.BDB)");

QString dataFile() { return programFolder::file(QStringLiteral("Data/db.mdb")); }
} // namespace

void FrmSetting::buildDatabaseTab(QWidget *page) {
    Cmd_RunBackup = new QPushButton(QStringLiteral("پشتيبان گيري از بانک اطلاعات"), page);
    Cmd_RunBackup->setObjectName(QStringLiteral("Cmd_RunBackup"));
    place(Cmd_RunBackup, 2400, 800, 4400, 650);
    Cmd_RunRestore = new QPushButton(QStringLiteral("باز کردن فايل پشتيبان"), page);
    Cmd_RunRestore->setObjectName(QStringLiteral("Cmd_RunRestore"));
    place(Cmd_RunRestore, 2400, 1800, 4400, 650);

    PBar = new QProgressBar(page);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setRange(0, 100);
    PBar->setTextVisible(false);
    QPalette p = PBar->palette();
    p.setColor(QPalette::Highlight, QColor(0, 192, 0));
    PBar->setPalette(p);
    place(PBar, 600, 3300, 8000, 150);
    PBar->hide();
    // A child of the window: it cannot outlive it.
    m_progressTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, &FrmSetting::onProgressTick);

    connect(Cmd_RunBackup, &QPushButton::clicked, this, &FrmSetting::onRunBackup);
    connect(Cmd_RunRestore, &QPushButton::clicked, this, &FrmSetting::onRunRestore);
}

void FrmSetting::onRunBackup() {
    QString target = seam::saveFileName(this, QStringLiteral("مسير ذخيره فايل پشتيبان را مشخص نماييد"),
                                        kFilter, {}, seam::ExistingFile::CallerChecks);
    if (target.isEmpty())
        return;
    // A name typed without an extension gets the backup's own, so that the
    // restore's dialog lists the file.
    if (QFileInfo(target).suffix().isEmpty())
        target += target.endsWith(QLatin1Char('.')) ? QStringLiteral("BDB") : QStringLiteral(".BDB");
    setEnabled(false);
    // A backup never overwrites a file; the copy is a complete, consistent
    // copy of the data file, also of what its log has not yet written back.
    try {
        Database::open(shared().ConnStr)->backupTo(target);
    } catch (const BackupUnderWay &) {
        // Another backup of the data file (of another program on the same
        // folder) did not end within a short wait.
        seam::message(this, copyFailure::backupUnderWayText(), QStringLiteral("هشدار"), seam::Icon::Critical);
        setEnabled(true);
        return;
    } catch (const DataError &e) {
        // An existing name, or why the file could not be written.
        copyFailure::show(this, target, e.cause());
        setEnabled(true);
        return;
    }
    ShowProgress([this] { close(); });
}

void FrmSetting::onRunRestore() {
    if (shared().CanEdit == 0) {
        seam::message(
            this,
            QStringLiteral("شما دسترسي لازم جهت  بازکردن فايل پشتيبان را نداريد . لطفا با مدير سيستم خود "
                           "تماس بگيريد"),
            QStringLiteral("توجه"), seam::Icon::Information);
        return;
    }
    const QString backup =
        seam::openFileName(this, QStringLiteral("مسير فايل پشتيبان را مشخص کنيد"), kFilter);
    if (backup.isEmpty())
        return;
    if (!seam::ask(
            this,
            QStringLiteral("باز کردن پشتيبان باعث حذف اطلاعات قبلي خواهد شد . آيا اطلاعات جايگزين گردد؟"),
            QStringLiteral("اخطار"), seam::Icon::Exclamation)) {
        close();
        return;
    }
    setEnabled(false);
    const QString password = parseConnectionString(shared().ConnStr).password;
    DataError::Cause cause = DataError::Cause::Other;
    if (!restoreDataFile(backup, dataFile(), password, nullptr, &cause)) {
        // The data file is as it was; the user may choose another file, or
        // try again once the work on the data file (of this program or of
        // another one) is done.
        QString text;
        if (cause == DataError::Cause::InUse || Database::inUse(dataFile()))
            text = QStringLiteral("بانک اطلاعات در حال استفاده است . اطلاعات قبلي تغيير نکرد . لطفا "
                                  "دوباره سعي کنيد");
        else if (cause == DataError::Cause::DiskFull)
            text = QStringLiteral("فضاي خالي ديسک کافي نيست . اطلاعات قبلي تغيير نکرد . لطفا فضاي ديسک را "
                                  "آزاد کنيد و دوباره سعي کنيد");
        else
            text = QStringLiteral("فايل انتخاب شده يک فايل پشتيبان معتبر نيست . اطلاعات قبلي تغيير نکرد");
        seam::message(this, text, QStringLiteral("خطا"), seam::Icon::Critical);
        setEnabled(true);
        return;
    }
    ShowProgress([this] { close(); });
}

void FrmSetting::ShowProgress(std::function<void()> then) {
    PBar->setValue(0);
    PBar->show();
    setEnabled(false);
    // The bar runs after the copy: it shows no progress of the copy itself.
    // Its steps come from a timer, so the click's handler returns and the
    // window is never touched from a loop that could outlive it.
    m_afterProgress = std::move(then);
    m_progressTimer->start(ProgressStepInterval);
}

bool FrmSetting::progressRunning() const { return m_progressTimer->isActive(); }

void FrmSetting::onProgressTick() {
    if (!progressRunning())
        return;
    PBar->setValue(PBar->value() + 1);
    if (PBar->value() < PBar->maximum())
        return;
    m_progressTimer->stop();
    PBar->hide();
    setEnabled(true);
    if (auto then = std::exchange(m_afterProgress, nullptr))
        then();
}
