#pragma once

// nubo-tool printer: the printer link from the command line.
//
//   printer list
//   printer read --kind K --out FILE.zvd
//   printer write --kind K FILE.zvd [--slots 1,5,7] [--overwrite all|none]
//   printer delete --kind K --slots 1,5,7
//   printer snapshots
//   printer restore ID [--slots 1,5,7]
//
// write, delete and restore are printer batches (safety/CPrinterBatch.h): in one printer session they read
// the kind, keep it as a snapshot (safety/CSnapshotStore.h), change the slots and read the kind back; a
// snapshot that cannot be written stops them before anything is sent. snapshots lists the current
// printer's snapshots, newest first: id, time, command, kind and the slots the batch changed. restore
// puts a snapshot's changed slots (or the chosen ones) back, after keeping a snapshot itself.
//
// K is file, address, name or glyph; slots are numbered from 1. Before the command word,
// --spooler ini:PATH|cups chooses the spooler (NUBO_SPOOLER otherwise, CUPS by default).
// A failure prints the message of its code and exits with 1; a wrong command line exits with 2.

#include <ostream>
#include <string>
#include <vector>

namespace nubo {

int RunPrinterCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
