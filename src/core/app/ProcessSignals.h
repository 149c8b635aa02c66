#pragma once

// The signal setting every program of NUBO makes when it starts. A file that would grow past the
// process's file-size limit (RLIMIT_FSIZE) then fails its write with EFBIG, which the file layer reports
// as a full disk, instead of the SIGXFSZ signal ending the program with every unsaved change.

namespace nubo {

// For the programs' start: SIGXFSZ is ignored.
void IgnoreFileSizeSignal();

// For a library that writes files inside another program: SIGXFSZ is ignored only while that program
// left it at its default action (ending the process), so a handler or choice of its own stays.
void IgnoreFileSizeSignalIfDefault();

// For the window program: SIGTERM, SIGHUP and SIGINT no longer end the process at once; each one writes its
// number as one byte to a pipe, whose reading end (non-blocking) is returned, so that the program keeps
// its unsaved work and then ends. -1 when no pipe can be made (the signals then keep their action).
int CatchEndSignals();

} // namespace nubo
