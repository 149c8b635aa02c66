/*
 * Prepares a folder from which the program can run against a printer that exists only as files.
 * Prepare checks the folder names, makes the folders, writes the spooler file anew and, when the
 * printer has no memory file yet, runs nubo-tool to make one. The steps build on each other: the
 * first that fails fills error and ends the work with an empty result.
 */
#include "CEmulatedPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include "app/UserFolders.h"
#include "link/SpoolerChoice.h"

namespace nubo {

namespace {

constexpr int kSampleTimeoutMs = 30000;

// A path goes into the spooler file as a value of one line.
bool FitsOnOneLine(const std::string &path)
{
    // A line break in a path would end the value early and make the rest a line of its own in the
    // file.
    return path.find_first_of("\r\n") == std::string::npos;
}

bool WriteSpoolerFile(const QString &path, const std::string &driverDir, const std::string &stateDir)
{
    // The text goes to a temporary file that replaces the old one only at commit, so a failure
    // leaves the former spooler file whole. A failed write also makes commit return false, which
    // is why the result of write is not looked at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text =
        "; The emulated printer that nubo --emulated prepares.\n[Spooler]\nDriverDirectory=" + driverDir +
        "\nStateDirectory=" + stateDir + "\n[Printer1]\nName=" + CEmulatedPrinter::kPrinterName +
        "\nDriver=ZENKOR " + CEmulatedPrinter::kPrinterName + "\nSignature=ZENKOR ORBEL SERIES DRIVER\n";
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}

// The printer's first memory: the sample document, written by nubo-tool beside the program.
bool WriteSampleMemory(const QString &path, const std::string &programDir, std::string &error)
{
    const QString tool = QDir(QFile::decodeName(programDir.c_str())).filePath(QStringLiteral("nubo-tool"));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(tool, {QStringLiteral("sample"), path});
    // False both when the tool could not be started and when it is still running after 30 seconds.
    if (!process.waitForFinished(kSampleTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // A tool that overran its time is ended and waited for, so that the QProcess is not
        // destroyed while its program still runs.
        process.kill();
        process.waitForFinished();
        error = "cannot write the printer's first memory with " + tool.toStdString();
        return false;
    }
    return true;
}

} // namespace

std::string CEmulatedPrinter::Prepare(const std::string &workDir, const std::string &programDir,
                                      std::string &error)
{
    const std::string folder = workDir + "/emulated";
    const std::string stateDir = folder + "/printers";
    const std::string driverDir = DefaultDriverDirectory(programDir);
    // stateDir needs no check of its own, being folder with a fixed ending.
    if (!FitsOnOneLine(folder) || !FitsOnOneLine(driverDir)) {
        error = "a folder name holds a line break: " + folder;
        return {};
    }
    if (!EnsureFolderPath(stateDir)) {
        error = "cannot make the folder " + stateDir;
        return {};
    }
    const QString spooler = QFile::decodeName((folder + "/spooler.ini").c_str());
    if (!WriteSpoolerFile(spooler, driverDir, stateDir)) {
        error = "cannot write " + spooler.toStdString();
        return {};
    }
    const QString memory = QFile::decodeName((stateDir + "/" + kPrinterName + ".zvd").c_str());
    // An existing memory is left as it is, so entries written in earlier runs survive. On failure
    // WriteSampleMemory has already filled error.
    if (!QFileInfo::exists(memory) && !WriteSampleMemory(memory, programDir, error))
        return {};
    return kIniSpoolerPrefix + spooler.toStdString();
}

} // namespace nubo
