/*
 * Loads the installation settings from an INI file in the program's folder, falling back key by
 * key to the compiled defaults when the file or a key is missing, and can write those defaults out
 * as a new file. A port's device is looked up in order: an environment variable, then the INI
 * file's override, then a name made from the port number.
 */
#include "platform/install_settings.h"

#include "platform/program_folder.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {
// The compiled defaults; the installation file written by the build carries
// the same values, and an installer may change them there.
struct Default {
    const char *key;
    const char *value;
};
// valueOf answers only keys listed here, so any key that load reads must also have an entry in
// this table.
const Default kDefaults[] = {
    {"Database/Password", "Vir-Tolvar-1403"},
    {"Supplier/Name", "گروه نرم افزاري ترازو"},
    {"Supplier/Telephone", ""},
    {"Supplier/Email", ""},
    {"Supplier/Web", ""},
    {"Supplier/Logo", ""},
    {"Capture/MakerLine", "Tolvar indicator capture"},
    {"Support/Telephone", ""},
    {"Version/LastEdit", "1405/09/23"},
};

// With no INI file (ini is null) the compiled default is returned; a key absent from kDefaults
// yields an empty string even if the INI file holds it.
QString valueOf(const QSettings *ini, const char *key)
{
    for (const Default &d : kDefaults)
        if (qstrcmp(d.key, key) == 0)
            return ini ? ini->value(QLatin1String(key), QString::fromUtf8(d.value)).toString()
                       : QString::fromUtf8(d.value);
    return {};
}
} // namespace

InstallSettings InstallSettings::load() { return load(programFolder::file(QLatin1String(FileName))); }

InstallSettings InstallSettings::load(const QString &iniPath)
{
    std::unique_ptr<QSettings> ini;
    // A missing file leaves s null, so every value is its default and no port overrides are read.
    if (QFileInfo::exists(iniPath))
        ini = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    const QSettings *s = ini.get();
    InstallSettings r;
    r.databasePassword = valueOf(s, "Database/Password");
    r.supplierName = valueOf(s, "Supplier/Name");
    r.supplierTelephone = valueOf(s, "Supplier/Telephone");
    r.supplierEmail = valueOf(s, "Supplier/Email");
    r.supplierWeb = valueOf(s, "Supplier/Web");
    r.supplierLogo = valueOf(s, "Supplier/Logo");
    r.makerLine = valueOf(s, "Capture/MakerLine");
    r.supportTelephone = valueOf(s, "Support/Telephone");
    r.lastEditDate = valueOf(s, "Version/LastEdit");
    // Index n holds the override for port n, for n from 1 to 25.
    if (s)
        for (int n = 1; n <= 25; ++n)
            r.portOverrides[n] = s->value(QStringLiteral("Ports/%1").arg(n)).toString();
    return r;
}

bool InstallSettings::writeDefaults(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    for (const Default &d : kDefaults)
        ini.setValue(QLatin1String(d.key), QString::fromUtf8(d.value));
    // Port entries are written commented out by hand in the README; none is
    // needed for the platform's default devices.
    ini.sync();
    // sync writes the file, and status then reports whether that write failed.
    return ini.status() == QSettings::NoError;
}

QString InstallSettings::portDevice(int portNumber) const
{
    // Port numbers outside 1 to 25 have no device and give an empty string.
    if (portNumber < 1 || portNumber > 25)
        return {};
    const QByteArray env = qgetenv(QStringLiteral("TOLVAR_PORT_%1").arg(portNumber).toLatin1().constData());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (!portOverrides[portNumber].isEmpty())
        return portOverrides[portNumber];
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    // Device numbering here starts at zero, so port 1 becomes /dev/ttyS0, while on Windows it is
    // COM1.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}
