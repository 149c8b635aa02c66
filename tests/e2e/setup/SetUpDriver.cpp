// Runs SetUp's pass as the program does, with real product records and real processes, but with the
// questions answered from the command line instead of by a user:
//
//   e2e_setup_driver --medium DIR [--answers A,B,…]
//
// Each answer is a dialog result or message answer (1 OK, 2 cancel, 32771, 32774). Every question asked
// is printed on its own line ("page 133", "ask: <text>" with line breaks written as "\n"). The exit code
// is SetUp's, or 3 when SetUp asked more questions than there were answers or fewer.

#include "ProcessRunner.h"
#include "ScriptedPrompter.h"
#include "SetUpApp.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace nubo::setup;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QString strMedium;
    QList<int> answers;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QStringLiteral("--medium")) {
            strMedium = arguments[i + 1];
        } else if (arguments[i] == QStringLiteral("--answers")) {
            for (const QString &strAnswer : arguments[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                answers.append(strAnswer.toInt());
            }
        }
    }
    if (strMedium.isEmpty()) {
        std::fprintf(stderr, "usage: e2e_setup_driver --medium DIR [--answers A,B,...]\n");
        return 2;
    }
    CScriptedPrompter prompter(answers);
    CProcessRunner runner;
    CSetUpApp setUp(prompter, runner, *CProductList::Load(),
                    CProductRecords(CProductRecords::DefaultFolder()), CSystemVersion::Get(), strMedium);
    const int nExitCode = setUp.Run();
    for (QString strQuestion : prompter.Questions()) {
        std::printf("%s\n",
                    strQuestion.replace(QLatin1Char('\n'), QStringLiteral("\\n")).toUtf8().constData());
    }
    std::fflush(stdout);
    if (prompter.RanOutOfAnswers() || prompter.AnswersLeft() > 0) {
        return 3;
    }
    return nExitCode;
}
