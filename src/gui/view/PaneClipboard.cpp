/*
 * Turns memory entries into a clipboard block and back. Copying runs from BuildPaneClipBlock to
 * NewPaneClipData; pasting fetches the bytes with PaneClipBlockOf, splits them with
 * ParsePaneClipBlock and fills entries with StoreClipRecord. The kind is told by the MIME type
 * alone, as the block itself does not hold it.
 */
#include "PaneClipboard.h"

#include "app/CByteReader.h"
#include "link/PackedEntries.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <cstring>

namespace nubo {

QString PaneClipMimeType(int kind)
{
    // The number is written in base 16: kind 1 gives application/x-nubo-0x201.
    return QStringLiteral("application/x-nubo-0x%1").arg(0x200 + kind, 0, 16);
}

bool CarriesPaneEntries(const QMimeData &data)
{
    const QString prefix = QStringLiteral("application/x-nubo-");
    const QStringList formats = data.formats();
    return std::any_of(formats.cbegin(), formats.cend(),
                       [&prefix](const QString &format) { return format.startsWith(prefix); });
}

Bytes BuildPaneClipBlock(const MEMORYIMAGE &image, int kind, const std::vector<int> &indexes)
{
    Bytes block;
    PutU32(block, static_cast<uint32_t>(indexes.size()));
    for (int slot : indexes) {
        // A slot that is missing or empty still gets a record of zeros, because the count written
        // above includes it.
        const MEMORYENTRY *entry = GetEntry(image, kind, slot);
        const bool present = entry && IsPresent(image, kind, slot);
        const PayloadView payload = present ? entry->Payload() : PayloadView{};
        PutU32(block, static_cast<uint32_t>(present ? entry->bPresent : 0));
        PutU16(block, present ? entry->wGroup : 0);
        PutU32(block, static_cast<uint32_t>(payload.size()));
        block.insert(block.end(), payload.begin(), payload.end());
    }
    return block;
}

bool ParsePaneClipBlock(PayloadView block, std::vector<PaneClipRecord> &records)
{
    records.clear();
    std::vector<PackedEntry> entries;
    if (!ParsePackedBlock(block, entries))
        return false;
    std::vector<PaneClipRecord> read;
    read.reserve(entries.size());
    // Each record gets its own copy of the bytes, so it does not depend on the block staying
    // alive.
    for (const PackedEntry &entry : entries)
        read.push_back({entry.bPresent, entry.wGroup, Bytes(entry.data.begin(), entry.data.end())});
    records = std::move(read);
    return true;
}

bool StoreClipRecord(MEMORYENTRY &entry, const PaneClipRecord &record)
{
    // Filled aside and moved into entry only at the end, so a failed allocation leaves the entry
    // untouched. The nothrow form reports that failure as a null pointer.
    MEMORYENTRY copy;
    if (!record.data.empty()) {
        copy.pData.reset(new (std::nothrow) uint8_t[record.data.size()]);
        if (!copy.pData)
            return false;
        std::memcpy(copy.pData.get(), record.data.data(), record.data.size());
    }
    copy.bPresent = record.bPresent;
    copy.wGroup = record.wGroup;
    copy.nLength = static_cast<int32_t>(record.data.size());
    entry = std::move(copy);
    return true;
}

QMimeData *NewPaneClipData(int kind, const Bytes &block)
{
    auto *data = new QMimeData;
    data->setData(PaneClipMimeType(kind), QByteArray(reinterpret_cast<const char *>(block.data()),
                                                     static_cast<qsizetype>(block.size())));
    return data;
}

Bytes PaneClipBlockOf(const QMimeData &data, int kind)
{
    if (!data.hasFormat(PaneClipMimeType(kind)))
        return {};
    const QByteArray bytes = data.data(PaneClipMimeType(kind));
    return Bytes(bytes.begin(), bytes.end());
}

void SetPaneClipboard(int kind, const Bytes &block)
{
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(NewPaneClipData(kind, block));
}

Bytes GetPaneClipboard(int kind)
{
    // The clipboard keeps ownership of this object, and the pointer may be null.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data ? PaneClipBlockOf(*data, kind) : Bytes();
}

} // namespace nubo
