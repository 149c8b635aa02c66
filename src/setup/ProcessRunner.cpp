#include "ProcessRunner.h"

#include <QProcess>

#include <csignal>
#include <cstdio>

namespace nubo::setup {

RUNRESULT CProcessRunner::RunAndWait(const QStringList &argv)
{
    RUNRESULT result;
    if (argv.isEmpty() || argv.front().isEmpty()) {
        return result;
    }
    QProcess process;
    process.setProgram(argv.front());
    process.setArguments(argv.mid(1));
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setStandardInputFile(QProcess::nullDevice());
    // SetUp ignores the file-size signal for itself; a started program begins with the default action,
    // as it would from a shell.
    process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });

    // Only the end of the error output is kept; all of it is passed on as it comes.
    QByteArray errorTail;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&process, &errorTail] {
        const QByteArray chunk = process.readAllStandardError();
        std::fwrite(chunk.constData(), 1, static_cast<size_t>(chunk.size()), stderr);
        errorTail += chunk;
        if (errorTail.size() > kMaxErrorTailBytes) {
            // Drop the oldest bytes, and the rest of the line they were cut from.
            errorTail.remove(0, errorTail.size() - kMaxErrorTailBytes);
            const qsizetype lineEnd = errorTail.indexOf('\n');
            if (lineEnd >= 0) {
                errorTail.remove(0, lineEnd + 1);
            }
        }
    });

    process.start();
    if (!process.waitForStarted(-1)) {
        return result;
    }
    result.bStarted = true;
    process.waitForFinished(-1);
    const QByteArray rest = process.readAllStandardError();
    std::fwrite(rest.constData(), 1, static_cast<size_t>(rest.size()), stderr);
    errorTail += rest;
    std::fflush(stderr);

    if (process.exitStatus() == QProcess::NormalExit) {
        result.nExitCode = process.exitCode();
        result.bSucceeded = result.nExitCode == 0;
    }
    result.strErrorTail = ErrorTail(errorTail);
    return result;
}

QString CProcessRunner::ErrorTail(const QByteArray &output)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > kMaxErrorTailLines) {
        lines = lines.mid(lines.size() - kMaxErrorTailLines);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

} // namespace nubo::setup
