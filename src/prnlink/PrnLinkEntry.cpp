// The four entry points of the printer-utility library. Each builds the emulated printer named in the
// call and hands the call over; nothing thrown inside ever crosses into the caller. A program that
// left the file-size signal at its default gets it ignored, so that a printer memory growing past the
// size limit fails its save instead of ending the program.

#include "CEmulatedPrinter.h"
#include "StateFolder.h"
#include "app/ProcessSignals.h"
#include "link/PrnLinkApi.h"

#define PRNLINK_EXPORT extern "C" __attribute__((visibility("default")))

using nubo::prnlink::CEmulatedPrinter;

namespace {

template <typename Call> int Guarded(char *printer, Call call)
{
    nubo::IgnoreFileSizeSignalIfDefault();
    try {
        CEmulatedPrinter emulated(printer, nubo::prnlink::ResolveStateFolder());
        return call(emulated);
    } catch (...) {
        return 0;
    }
}

} // namespace

PRNLINK_EXPORT int SoftStartA(char *printer)
{
    return Guarded(printer, [](CEmulatedPrinter &p) { return p.SoftStart(); });
}

PRNLINK_EXPORT int SoftEndA(char *printer)
{
    return Guarded(printer, [](CEmulatedPrinter &p) { return p.SoftEnd(); });
}

PRNLINK_EXPORT int CheckConnectA(char *printer, int32_t *status)
{
    return Guarded(printer, [status](CEmulatedPrinter &p) { return p.CheckConnect(status); });
}

PRNLINK_EXPORT int SoftSetDataA(char *printer, const unsigned char *request, int32_t length, int answer_fd,
                                int32_t mode)
{
    return Guarded(printer,
                   [&](CEmulatedPrinter &p) { return p.SoftSetData(request, length, answer_fd, mode); });
}
