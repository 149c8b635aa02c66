#pragma once

// The C interface of the printer-utility library, libprnlink.so. A printer driver of the family ships
// the library in <driver directory>/3/; the program loads it by its absolute path and looks every entry
// point up by name each time it calls one.
//
// The first argument is always a writable, NUL-terminated copy of the printer's name; whatever the
// library writes into it is thrown away. An int result of nonzero means success.
//
//   SoftStartA     begins a session with the printer.
//   SoftEndA       ends it.
//   CheckConnectA  stores the printer's state in *status (preset to 0 by the caller):
//                  2 ready, 1 printing, 16 cutter fault, 17 motor fault, 18 print head too hot.
//   SoftSetDataA   hands over one request (the whole request file, `length` bytes) and writes the whole
//                  answer to the open file descriptor `answer_fd` before it returns. `mode` is 1 when
//                  one entry is read, else 0.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int SoftStartA(char *printer);
int SoftEndA(char *printer);
int CheckConnectA(char *printer, int32_t *status);
int SoftSetDataA(char *printer, const unsigned char *request, int32_t length, int answer_fd, int32_t mode);

typedef int (*PFN_SoftStartA)(char *printer);
typedef int (*PFN_SoftEndA)(char *printer);
typedef int (*PFN_CheckConnectA)(char *printer, int32_t *status);
typedef int (*PFN_SoftSetDataA)(char *printer, const unsigned char *request, int32_t length, int answer_fd,
                                int32_t mode);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace nubo {

// Where the library lies below the spooler's driver directory, and the names of its entry points.
inline constexpr const char *kPrnLinkSubfolder = "3";
inline constexpr const char *kPrnLinkFileName = "libprnlink.so";
inline constexpr const char *kSoftStartName = "SoftStartA";
inline constexpr const char *kSoftEndName = "SoftEndA";
inline constexpr const char *kCheckConnectName = "CheckConnectA";
inline constexpr const char *kSoftSetDataName = "SoftSetDataA";

// States that CheckConnectA reports.
enum PrinterConnectState : int32_t {
    CONNECT_PRINTING = 1,
    CONNECT_READY = 2,
    CONNECT_CUTTER_FAULT = 16,
    CONNECT_MOTOR_FAULT = 17,
    CONNECT_HEAD_HOT = 18,
};

} // namespace nubo
#endif
