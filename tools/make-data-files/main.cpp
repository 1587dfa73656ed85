// make-data-files <program folder> [--admin-password N]
// Creates Data/db.mdb and Data/Indicators.mdb of a program folder when they
// are missing, keyed with the database password of the folder's installation
// settings. An existing file is never touched.

#include "platform/install_settings.h"
#include "station/data_files.h"
#include "station/login/password.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    // The program name is dropped, and each bare argument replaces the folder taken so far, so the
    // last one is used.
    QStringList args = app.arguments().mid(1);
    QString adminPassword = QString::fromUtf8(firstAdmin::Password);
    QString folder;
    for (int i = 0; i < args.size(); ++i) {
        // A trailing "--admin-password" with no value after it falls through to the next branch
        // and is reported as an unknown option.
        if (args[i] == QLatin1String("--admin-password") && i + 1 < args.size()) {
            adminPassword = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            err << "unknown option " << args[i] << "\n";
            return 2;
        } else {
            folder = args[i];
        }
    }
    if (folder.isEmpty()) {
        err << "usage: make-data-files <program folder> [--admin-password N]\n";
        return 2;
    }
    const QString digits = adminPassword.trimmed();
    // Both the check and the later call use the trimmed text, so surrounding spaces are accepted
    // and dropped.
    bool numeric = !digits.isEmpty() && digits.size() <= 8;
    for (QChar c : digits)
        numeric = numeric && c.isDigit() && c.unicode() < 128;
    if (!numeric) {
        err << "the administrator's password is a number of 1 to 8 digits\n";
        return 2;
    }
    const InstallSettings install = InstallSettings::load(QDir(folder).filePath(QLatin1String(InstallSettings::FileName)));
    // The created and kept files are listed even when an error follows, and the tool then exits
    // with 1.
    const DataFilesResult r = createDataFiles(folder, install.databasePassword, digits);
    for (const QString &f : r.created)
        out << "created " << f << "\n";
    for (const QString &f : r.kept)
        out << "kept " << f << "\n";
    if (!r.error.isEmpty()) {
        err << "error: " << r.error << "\n";
        return 1;
    }
    return 0;
}
