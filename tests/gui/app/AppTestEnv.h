#pragma once

// A place for a whole start of the program in a test: its own profile, data and work folders, a
// local spooler file and the emulated printer built with the program.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/CNUBOApp.h"

namespace nubo::test {

struct SpoolerPrinter {
    QString name;
    QString driver;
};

class AppTestEnv {
public:
    AppTestEnv()
    {
        static int serial = 0;
        m_nSerial = ++serial;
        // Profile, work folder and data folder all inside the test's folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("share"))));
        qputenv("NUBO_DATA_DIR", QFile::encodeName(Path(QStringLiteral("documents"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Path(QStringLiteral("cache"))));
        QDir().mkpath(Path(QStringLiteral("state")));
        QSettings(QStringLiteral("ZENKOR"), QStringLiteral("NUBO")).clear();
    }

    QString Path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Writes the spooler file with these printers and chooses it. driverDir empty = the built one.
    void WriteSpooler(const QList<SpoolerPrinter> &printers, const QString &driverDir = QString())
    {
        QFile file(Path(QStringLiteral("spooler.ini")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream out(&file);
        out << "[Spooler]\nDriverDirectory=" << (driverDir.isEmpty() ? DriverDir() : driverDir)
            << "\nStateDirectory=" << Path(QStringLiteral("state")) << "\n";
        int n = 1;
        for (const SpoolerPrinter &p : printers)
            out << "[Printer" << n++ << "]\nName=" << p.name << "\nDriver=" << p.driver
                << "\nSignature=ZENKOR ORBEL SERIES DRIVER\n";
        out.flush();
        file.close();
        qputenv("NUBO_SPOOLER", QFile::encodeName(QStringLiteral("ini:") + file.fileName()));
    }

    // Makes a printer of the spooler answer as switched off.
    void SwitchOff(const QString &printer)
    {
        QFile file(QDir(Path(QStringLiteral("state"))).filePath(printer + QStringLiteral(".ini")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("[Printer]\nStatus=0\n");
    }

    CNUBOApp::Options Options() const
    {
        CNUBOApp::Options options;
        options.programFile = QDir(BinDir()).filePath(QStringLiteral("nubo"));
        options.lockPath = Path(QStringLiteral("nubo.lock"));
        options.serverName = QStringLiteral("nubo-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_nSerial);
        options.splash = false;
        return options;
    }

    static QString BinDir() { return QString::fromLocal8Bit(qgetenv("NUBO_BIN_DIR")); }
    static QString DriverDir() { return QString::fromLocal8Bit(qgetenv("NUBO_DRIVER_DIR")); }

private:
    QTemporaryDir m_dir;
    int m_nSerial = 0;
};

inline const SpoolerPrinter kVX520{QStringLiteral("ORBEL VX520"), QStringLiteral("ZENKOR ORBEL VX520")};
inline const SpoolerPrinter kVX300{QStringLiteral("ORBEL VX300"), QStringLiteral("ZENKOR ORBEL VX300")};

} // namespace nubo::test
