#pragma once

// The small plain-text record that goes with a pane's kept image in the recovery folder: what the pane
// showed (its document's path or untitled name, the identity of that file as the pane had it), which
// pane and kind, when it was kept and by which process, and the name, size and hash of the image file.
// One "key=value" line each. A record is read back after a crash, so it is outside input to the reader:
// every field is checked and bounded, and the image's name must be a plain name of the folder.
//
// While the glyph editor was open on a slot of the pane with a drawing not yet stored, the record also
// names a second image that holds only that glyph, in that slot ("glyph-slot", "glyph-image",
// "glyph-image-size", "glyph-image-hash"); records without these lines are records of a pane alone.
// A drawing made on the printer pane is kept with an untitled image, marked "printer-pane=1".

#include <cstdint>
#include <optional>
#include <string>

#include "model/FileIdentity.h"

namespace nubo {

struct RecoveryRecord {
    std::string id;       // the record's name in the folder, without ".rec"
    bool damaged = false; // the record or its image cannot be trusted: listed, never loaded
    int pane = 0;         // 0 the left pane, 1 the right one
    std::string path;     // the document's path, or the untitled name
    bool untitled = false;
    FileIdentity identity; // the document file as the pane loaded or last saved it
    int kind = 0;          // the kind shown
    std::string time;      // local time of the keeping, "YYYY-MM-DD HH:MM:SS"
    int64_t pid = 0;       // the process that kept it
    std::string image;     // the image file's name in the folder
    uint64_t imageSize = 0;
    uint64_t imageHash = 0;
    bool printerPane = false; // kept from the printer pane: an untitled image for the drawing alone
    int glyphSlot = -1;       // the slot the glyph editor drew in, -1 when the record holds no drawing
    std::string glyphImage;   // the image holding only that glyph, in that slot
    uint64_t glyphImageSize = 0;
    uint64_t glyphImageHash = 0;

    bool HasGlyph() const { return glyphSlot >= 0; }
};

// The record's text.
std::string FormatRecoveryRecord(const RecoveryRecord &record);
// The record of a text; none when a field is missing, repeated, unknown or out of range.
std::optional<RecoveryRecord> ParseRecoveryRecord(const std::string &text);

} // namespace nubo
