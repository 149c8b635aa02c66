#pragma once

// The connection to the printer: Open and Close around every batch, single exchanges (one request,
// one answer) and the batch operations built from them. Every operation works on the application's
// current kind and returns a link code (LinkErrorText.h). Nothing is retried; a batch stops at its
// first error, and the slots written before it stay written and are reported back.

#include "CExchangeLock.h"
#include "LinkErrorText.h"
#include "LinkProgress.h"
#include "OverwriteQuestions.h"
#include "Spooler.h"
#include "model/MemoryImage.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nubo {

class CPrinterDiscovery;
class CRequestFiles;
struct ORBELMODELINFO;

class CPrinterLink {
public:
    explicit CPrinterLink(CPrinterDiscovery &discovery);
    ~CPrinterLink();
    CPrinterLink(const CPrinterLink &) = delete;
    CPrinterLink &operator=(const CPrinterLink &) = delete;

    // How long Open waits for another program of the user that is talking to the printer.
    static constexpr std::chrono::milliseconds kExchangeWait{5000};

    // A link that always talks to the named installed printer of the family, whichever printer is
    // current (empty, the default: the current printer). Open then asks no one which printer to use.
    void SetTarget(const std::string &printer) { m_strTarget = printer; }
    const std::string &Target() const { return m_strTarget; }

    // Discovery, the work folder's exchange lock (-2 when another program keeps it for kExchangeWait,
    // -1 when it cannot be taken), the spooler, an empty queue (-2 when jobs wait, -1 when unreadable),
    // the connection check and the start. Every failure leaves the link closed and the lock free.
    LinkCode Open();
    // Sends the end, closes the printer, removes the request and answer files and frees the lock.
    // Always succeeds. Files are removed only under the lock: a link that holds none removes them only
    // when no other program holds it, so it never deletes another program's exchange.
    void Close();
    bool IsOpen() const { return m_hPrinter != nullptr; }
    const std::string &PrinterName() const { return m_strPrinterName; }
    // The application's current kind, which every operation works on.
    int Kind() const;
    // The work folder of the exchange files (and of the printer's snapshots).
    const std::string &WorkFolder() const;

    // Batch operations. Index lists hold 0-based slot indices of the current kind; the write, paste and
    // delete batches return through them the slots they wrote or deleted. An empty index list gives -1;
    // an index outside the kind's table refuses the batch with -1 before anything is sent.

    // The registered entries in ascending order, each number * 256 + group. A number above the kind's
    // capacity ends the list.
    LinkCode ReadDirectory(std::vector<uint32_t> &directory);
    // Reads each listed entry into its slot of the image (elements outside the table are skipped).
    LinkCode ReadEntries(const std::vector<uint32_t> &directory, MEMORYIMAGE &image, LinkProgress *progress);
    // Writes the listed slots of the image, asking before a used printer slot is overwritten. Name data
    // is never overwritten. Without questions (null) a used slot cancels the batch.
    LinkCode WriteEntriesConfirmed(std::vector<int> &indices, const MEMORYIMAGE &image,
                                   OverwriteQuestions *view, LinkProgress *progress);
    // The same without asking.
    LinkCode WriteEntries(std::vector<int> &indices, const MEMORYIMAGE &image, OverwriteQuestions *view,
                          LinkProgress *progress);
    // Writes packed entries (the clipboard layout: a 32-bit count, then per entry a 32-bit present flag,
    // a 16-bit group, a 32-bit length n and n bytes, little-endian) to the listed slots, the i-th entry
    // to the i-th slot. An empty entry pasted over a used slot deletes it, also in printerImage. A block
    // that does not hold an entry for every slot is refused with 254 before anything is sent.
    LinkCode PasteEntries(std::vector<int> &indices, PayloadView packed, OverwriteQuestions *view,
                          LinkProgress *progress, MEMORYIMAGE &printerImage);
    // Deletes one printer slot.
    LinkCode DeleteEntry(int index);

    // Single exchanges.
    LinkCode FindNextEntry(int start, int &number, int &group);
    LinkCode ReadEntry(int number, Bytes &data);
    // Writes a copy of the entry (converted for a "VX420", glyph sizes cut to the model's mask); the
    // caller's entry is never changed. An entry longer than 65 535 bytes is refused with 254.
    LinkCode WriteEntry(int index, int kind, const MEMORYENTRY &entry);
    LinkCode WriteSlot(int index, const MEMORYIMAGE &image);

    // The last nonzero result of WriteEntry or DeleteEntry; the view reads it and sets it back to 0.
    LinkCode m_nLastResult = LINK_OK;

private:
    enum class Control { Check, Start, End };

    CRequestFiles Files() const;
    bool ValidIndices(const std::vector<int> &indices) const;
    LinkCode ExchangeControl(Control control);
    LinkCode TransactControl(Control control);
    LinkCode TransactData(int32_t flag);
    LinkCode CallSetData(int32_t flag);
    LinkCode ExchangeCommand(uint8_t operation, int number, int32_t flag, Bytes &answer);
    LinkCode WriteLoop(std::vector<int> &indices, const MEMORYIMAGE &image, OverwriteQuestions *view,
                       LinkProgress *progress, bool ask);
    void StoreEntry(MEMORYIMAGE &image, int number, int group, const Bytes &data) const;

    LinkCode Connect();
    LinkCode FindTarget();
    bool GetModel(ORBELMODELINFO &model) const;

    CPrinterDiscovery &m_discovery;
    std::unique_ptr<SpoolerPrinter> m_hPrinter;
    std::string m_strPrinterName;
    std::string m_strTarget;
    CExchangeLock m_exchangeLock;
};

} // namespace nubo
