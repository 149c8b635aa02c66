#pragma once

#include "CommandRunner.h"

#include <QList>
#include <QStringList>

namespace nubo::setup {

// Records the command lines SetUp would run and gives back a prepared result.
class CRecordingRunner : public CCommandRunner {
public:
    RUNRESULT RunAndWait(const QStringList &argv) override
    {
        m_calls.append(argv);
        return m_result;
    }

    QList<QStringList> m_calls;
    RUNRESULT m_result{true, true, 0, {}};
};

} // namespace nubo::setup
