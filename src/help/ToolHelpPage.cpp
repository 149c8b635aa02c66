#include "ToolHelpPage.h"

namespace nubo {

namespace {

constexpr std::string_view kSlots = "--slots 1,5,7";
constexpr std::string_view kSlotsText = "The slots, numbered from 1, separated by commas.";
constexpr std::string_view kKindText = "The kind of entry: file, address, name or glyph.";

} // namespace

const HelpPage &ToolHelpPage()
{
    static const HelpPage page{
        .program = "nubo-tool",
        .summary = "read, write and check NUBO documents and the printer's memory from the command line",
        .synopsis = {"--version | --help", "COMMAND [ARGUMENTS]", "COMMAND --help"},
        .description =
            "nubo-tool does from scripts what NUBO does in its windows: it prints and converts .zvd "
            "documents, imports and exports address and name lists, draws glyphs from a font, and reads and "
            "writes the memory of a printer of the family. Documents are always saved through the program's "
            "own writer, so a failed save leaves an existing file as it was. Each command's --help prints "
            "its usage.",
        .options = {{"-h, --help", "Print this help and exit."},
                    {"--version", "Print the version and exit."}},
        .commands =
            {{"dump",
              {"dump FILE.zvd"},
              "Print the document as one JSON object: {\"result\":0,\"path\":...,\"tables\":{...}}, each of "
              "the "
              "tables file, address, name and glyph listing its present slots in slot order with their "
              "group, "
              "length, data (lower-case hex), caption and preview; glyph slots add their size mask. A file "
              "that does not load prints {\"result\":CODE,\"message\":...} and exits 1.",
              {}},
             {"resave",
              {"resave IN.zvd OUT.zvd"},
              "Load a document and save it again through the program's writer.",
              {}},
             {"glyph",
              {"glyph FILE.zvd --slot N [--size 16|24|30|32|36|40|48]"},
              "Print the upright glyph of one slot, one line per row, \"#\" for a set dot and \".\" for a "
              "clear "
              "one.",
              {{"--slot N", "The glyph slot, from 1."},
               {"--size 16|24|30|32|36|40|48", "The size; 48 when not given."}}},
             {"glyph-from-text",
              {"glyph-from-text FILE.zvd --slot N --text CHARACTER --reading READING [--font FAMILY] "
               "[--bold] "
               "[--model NAME] --out OUT.zvd"},
              "Draw every size of the glyph in slot N from a character of an installed font, store the "
              "reading "
              "with it, keep every other entry of FILE.zvd and write the whole to OUT.zvd.",
              {{"--slot N", "The glyph slot, from 1."},
               {"--text CHARACTER", "The character to draw."},
               {"--reading READING", "The glyph's reading, in kana."},
               {"--font FAMILY", "The font family to draw from; a Japanese gothic when not given."},
               {"--bold", "Draw the character in bold."},
               {"--model NAME", "Draw only the sizes this printer model uses, leaving the others blank."},
               {"--out OUT.zvd", "The document to write."}}},
             {"printer",
              {"printer [--spooler ini:PATH|cups] [--printer NAME] list",
               "printer read --kind KIND --out FILE.zvd",
               "printer write --kind KIND FILE.zvd [--slots 1,5,7] [--overwrite all|none] [--all]",
               "printer delete --kind KIND --slots 1,5,7 [--all]", "printer snapshots",
               "printer restore ID [--slots 1,5,7] [--force]"},
              "Talk to the printer: list the printers of the family; read one kind of its memory into a "
              "document; write a document's entries to it; delete slots; list the snapshots kept before each "
              "change; put a snapshot back. write, delete and restore first read the kind and keep it as a "
              "snapshot; a snapshot that cannot be written stops them before anything is sent.",
              {{"--spooler ini:PATH|cups",
                "The spooler: a local INI spooler file, or CUPS. Given before the command word; NUBO_SPOOLER "
                "otherwise, CUPS by default."},
               {"--kind KIND", kKindText},
               {"--out FILE.zvd", "The document that read writes."},
               {std::string_view(kSlots), kSlotsText},
               {"--overwrite all|none", "Whether write replaces slots that hold an entry; none by default."},
               {"--printer NAME",
                "The printer of the family to work on; needed when several are connected. list shows the "
                "names."},
               {"--all", "Write or delete on every connected printer of the family, each with its own "
                         "snapshot: one result line per printer, exit 1 when any failed."},
               {"--force", "Let restore write over slots changed after the snapshot was taken."}}},
             {"import-list",
              {"import-list --kind address|name LIST [--encoding auto|cp932|utf-8] [--into FILE.zvd] --out "
               "FILE.zvd"},
              "Read a list file (CSV or tab-separated text, .xls or .xlsx) into the address or name slots, "
              "from "
              "slot 1 on, and save the result. Characters that had to become \"\xE2\x96\xA0\" are reported "
              "on "
              "standard output.",
              {{"--kind address|name", "The kind of the list."},
               {"--encoding auto|cp932|utf-8", "How a text list is read; auto, the default, tells UTF-8 from "
                                               "code page 932. Workbooks ignore "
                                               "it."},
               {"--into FILE.zvd", "The document to import into; an empty one when not given."},
               {"--out FILE.zvd", "The document to write."}}},
             {"export-list",
              {"export-list --kind address|name [--encoding cp932|utf-8] FILE.zvd "
               "OUT.csv|OUT.txt|OUT.xls|OUT.xlsx"},
              "Write the present address or name slots of a document as a list: a text list without a "
              "header, "
              "or a workbook whose first row holds the column names. The name's extension chooses the form.",
              {{"--kind address|name", "The kind to export."},
               {"--encoding cp932|utf-8",
                "The text list's encoding: code page 932 (the default) or UTF-8 with "
                "a byte-order mark."}}},
             {"set-entry",
              {"set-entry FILE.zvd --kind address|name --slot N --field NAME=TEXT... [--group G] --out "
               "OUT.zvd"},
              "Set fields of one address or name entry, by the rules a list import applies to each column: "
              "half-width characters become full-width, a postal code takes digits and \"-\" only, a "
              "customer "
              "barcode digits, capitals and \"-\" only, a field holds at most 8 (postal code), 20 (other "
              "address fields) or 7 (name fields) full-width characters, and every character must exist in "
              "code page 932. Fields not named keep their texts; an empty slot gets a new entry. A field "
              "that "
              "breaks its rule, a slot or a group out of range print the program's message and exit 1 with "
              "nothing written. FILE.zvd changes only when --out names it.",
              {{"--kind address|name", "The kind of the entry."},
               {"--slot N", "The slot, from 1 (up to 100 addresses, 40 names)."},
               {"--field NAME=TEXT",
                "A field and its text, given once per field (a field named twice is refused). Address "
                "fields: postal, address1, address2, "
                "company, department, name, barcode. Name fields: surname, given-name, surname-reading, "
                "given-name-reading."},
               {"--group G", "The entry's group number, 0 (none) to 9; kept when not given."},
               {"--out OUT.zvd", "The document to write, in a folder that exists (none is made)."}}},
             {"sample",
              {"sample [--entries LIST] OUT.zvd"},
              "Write a small document with entries in every table: the emulated printer's first memory. LIST "
              "names other entries instead, one a line, fields separated by tabs: file SLOT TITLE, address "
              "SLOT "
              "FIELDS..., name SLOT FIELDS..., glyph SLOT READING.",
              {{"--entries LIST", "The file listing the entries to write."}}},
             {"recovery",
              {"recovery list", "recovery restore ID --out FILE.zvd [--force]", "recovery discard ID"},
              "The unsaved work that NUBO kept and left behind when it ended without a save (a crash, a "
              "kill, the end of the session), as the next start offers it: only records of processes that "
              "no longer run. list prints them as JSON: an object whose \"records\" array holds, for each "
              "record, its id, pane (left or right), kind, time, path, glyph-slot (the slot, from 1, of a "
              "glyph drawing that was being edited and not yet stored, or null), and whether it is untitled "
              "or damaged; restore writes a record's image as a document and keeps the record; discard "
              "removes the record. A damaged record is never restored. restore writes only a .zvd document "
              "into a folder that exists (it makes no folder) and never replaces an existing file unless "
              "--force is given.",
              {{"--out FILE.zvd", "The document to write the kept image to."},
               {"--force", "Replace FILE.zvd when it exists."}}}},
        .exitStatus = {{"0", "The command did what was asked."},
                       {"1",
                        "The command ran and failed: a damaged or missing file, a missing slot, a printer "
                        "that does not answer. The message is on standard error."},
                       {"2", "The command line was wrong; the usage is printed on standard error."}},
        .environment = {{"NUBO_SPOOLER", "The spooler, as --spooler takes it: ini:PATH or cups."},
                        {"NUBO_DRIVER_DIR", "The folder of the printer library (DIR/3/libprnlink.so)."},
                        {"XDG_DATA_HOME",
                         "The work folder is $XDG_DATA_HOME/ZENKOR/NUBO (~/.local/share when not "
                         "set); the snapshots are kept there."}},
        .files = {},
        .examples = {{"nubo-tool dump letters.zvd", "Print a document as JSON:"},
                     {"nubo-tool sample sample.zvd && nubo-tool glyph sample.zvd --slot 1 --size 16",
                      "Make the sample document and show its glyph:"},
                     {"nubo-tool printer read --kind address --out addresses.zvd",
                      "Read the printer's addresses into a document:"},
                     {"nubo-tool export-list --kind address addresses.zvd addresses.csv",
                      "Export them as a CSV list:"}},
    };
    return page;
}

} // namespace nubo
