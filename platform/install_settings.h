#pragma once
#include <QString>

// The installation's settings: an INI file in the program folder whose every
// value has a compiled default of the same value, so a folder without the file
// behaves like a fresh installation.
class InstallSettings {
public:
    static constexpr const char *FileName = "Tolvar.ini";

    // Reads the file of the program folder (compiled defaults where missing).
    static InstallSettings load();
    static InstallSettings load(const QString &iniPath);
    // Writes every value with its default into a new file (used by the build).
    static bool writeDefaults(const QString &iniPath);

    QString databasePassword;
    QString supplierName;
    QString supplierTelephone;
    QString supplierEmail;
    QString supplierWeb;
    QString supplierLogo;
    QString makerLine;
    QString supportTelephone;
    QString lastEditDate;

    // The device of a port number "1" to "25": an environment variable
    // TOLVAR_PORT_<n> wins, then the [Ports] entry, then the platform's
    // default (COMn on Windows, /dev/ttyS(n-1) elsewhere).
    QString portDevice(int portNumber) const;

private:
    QString portOverrides[26];
};
