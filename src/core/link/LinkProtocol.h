#pragma once

// Byte layouts shared by the two ends of the printer link: the request file the program writes and the
// answer file the printer-utility library writes back.
//
//   request: 32 zero bytes | 12-byte command record | data block (writes only)
//   answer:  status (int32, little-endian) | 28 bytes | "RV;" ? ? A B ? ? ? check | data block (reads)
//   data block: "DT;" data ";" check, the check byte being the sum of everything before it
//
// Every other number is big-endian.

#include "model/MemoryImage.h"

#include <cstdint>
#include <string_view>

namespace nubo {

class CPrinterCommand;

namespace link {

constexpr size_t kHeaderSize = 32;
constexpr size_t kCommandOffset = 32;
constexpr size_t kRequestDataOffset = 44;
constexpr size_t kReplyOffset = 32;
constexpr size_t kReplyCheckOffset = 42;
constexpr size_t kResultAOffset = 37;
constexpr size_t kResultBOffset = 38;
constexpr size_t kAnswerDataOffset = 43;
constexpr size_t kReplySize = 11;
constexpr size_t kDataBlockOverhead = 5; // "DT;" + ";" + check byte
constexpr size_t kMaxEntryLength = 65535;

constexpr std::string_view kReplyMarker = "RV;";
constexpr std::string_view kDataMarker = "DT;";
constexpr uint8_t kDataEnd = 0x3B; // ';'

// Result byte A of a write or delete answer.
constexpr uint8_t kResultUnsupported = 254;
constexpr uint8_t kResultRefused = 255; // write: memory full; delete: not deleted

// The low 8 bits of the sum of the bytes.
uint8_t SumBytes(PayloadView bytes);

// The 32-byte header followed by the command record.
Bytes BuildCommandRequest(const CPrinterCommand &command);

// "DT;" data ";" check.
Bytes BuildDataBlock(PayloadView data);

// The 11-byte reply record "RV;" 0 0 A B 0 0 0 check.
Bytes BuildReplyRecord(uint8_t a, uint8_t b);

// The status word of an answer (the caller has made sure it holds 4 bytes).
int32_t ReadStatus(PayloadView answer);
void PutStatus(Bytes &answer, int32_t status);

} // namespace link
} // namespace nubo
