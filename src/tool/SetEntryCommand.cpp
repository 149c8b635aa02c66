#include "SetEntryCommand.h"

#include "CToolCommandLine.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "lists/CEntryBuilder.h"
#include "lists/EntryGroupName.h"
#include "model/FileErrors.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace nubo {

namespace {

constexpr char kUsage[] = "set-entry";
constexpr int kMaxGroup = 9;

// The field names of the command line, in field order.
constexpr std::array<std::string_view, kAddressFieldCount> kAddressFields = {
    "postal", "address1", "address2", "company", "department", "name", "barcode"};
constexpr std::array<std::string_view, kNameFieldCount> kNameFields = {
    "surname", "given-name", "surname-reading", "given-name-reading"};

std::optional<size_t> FieldIndex(DATAKIND kind, std::string_view name)
{
    const auto find = [&](const auto &names) -> std::optional<size_t> {
        for (size_t f = 0; f < names.size(); ++f) {
            if (names[f] == name)
                return f;
        }
        return std::nullopt;
    };
    return kind == DATAKIND_ADDRESS ? find(kAddressFields) : find(kNameFields);
}

std::string FieldNames(DATAKIND kind)
{
    std::string names;
    const auto join = [&](const auto &list) {
        for (std::string_view n : list)
            names += (names.empty() ? "" : ", ") + std::string(n);
    };
    kind == DATAKIND_ADDRESS ? join(kAddressFields) : join(kNameFields);
    return names;
}

struct FieldSetting {
    size_t index = 0;
    std::string text;
};

// The --field settings as field indexes and texts; a problem for the usage message otherwise.
std::optional<std::vector<FieldSetting>> ParseFields(DATAKIND kind, const std::vector<std::string> &values,
                                                     std::string &problem)
{
    std::vector<FieldSetting> settings;
    for (const std::string &value : values) {
        const size_t equals = value.find('=');
        const std::string name = value.substr(0, equals);
        const std::optional<size_t> index =
            equals == std::string::npos ? std::nullopt : FieldIndex(kind, name);
        if (!index) {
            problem = "--field takes NAME=TEXT with NAME one of " + FieldNames(kind) + ", not " + value;
            return std::nullopt;
        }
        // Two texts for one field leave it unclear which one the script meant.
        if (std::ranges::any_of(settings, [&](const FieldSetting &s) { return s.index == *index; })) {
            problem = "--field " + name + " is given twice";
            return std::nullopt;
        }
        settings.push_back({*index, value.substr(equals + 1)});
    }
    return settings;
}

// Sets the fields; prints the message of each field that
// breaks its rule and answers false if any did. A field not set breaks one only in an entry from the
// printer that holds more than plain texts, whose fields are taken as the lists show them.
bool SetFields(CEntryBuilder &builder, const std::vector<FieldSetting> &settings, std::ostream &err)
{
    for (const FieldSetting &setting : settings)
        builder.SetField(setting.index, setting.text);
    bool ok = true;
    for (size_t f = 0; f < builder.FieldCount(); ++f) {
        const EntryFieldCheck &check = builder.Field(f);
        if (check.ok())
            continue;
        err << FormatString(IDS_FIELD_MESSAGE, {EntryFieldLabel(builder.Kind(), f), check.Message()}) << '\n';
        ok = false;
    }
    return ok;
}

struct SetEntryRequest {
    DATAKIND kind = DATAKIND_ADDRESS;
    int slot = 0;
    std::optional<int> group;
    std::vector<FieldSetting> settings;
    std::string input;
    std::string target;
};

// What the command line asks for; none, with the usage printed and status set, when it is wrong.
std::optional<SetEntryRequest> ParseRequest(const std::vector<std::string> &args, std::ostream &err,
                                            int &status)
{
    CToolCommandLine line({.options = {{.name = "--kind"},
                                       {.name = "--slot", .number = true},
                                       {.name = "--field", .repeat = true},
                                       {.name = "--group", .number = true},
                                       {.name = "--out"}},
                           .maxPlain = 1,
                           .unknownWord = "unexpected argument "});
    const auto bad = [&](const std::string &problem) {
        status = BadUsage(err, problem, kUsage);
        return std::nullopt;
    };
    if (!line.Parse(args))
        return bad(line.Problem());
    const std::optional<DATAKIND> kind =
        line.Option("--kind") ? ParseKind(*line.Option("--kind")) : std::nullopt;
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return bad("--kind must be address or name");
    if (line.Plain().size() != 1 || !line.Number("--slot") || !line.Option("--out"))
        return bad("set-entry needs a document, --slot and --out");
    std::string problem;
    const auto settings = ParseFields(*kind, line.Options("--field"), problem);
    if (!settings)
        return bad(problem);
    if (settings->empty() && !line.Number("--group"))
        return bad("set-entry needs a --field or a --group");
    return SetEntryRequest{*kind,     *line.Number("--slot"), line.Number("--group"),
                           *settings, line.Plain()[0],        *line.Option("--out")};
}

// Whether the slot and the group are ones the kind has; prints the program's message when not.
bool InRange(const SetEntryRequest &request, std::ostream &err)
{
    const int slots = SlotCount(request.kind);
    if (request.slot < 1 || request.slot > slots) {
        err << FormatString(IDS_ENTRY_SLOT_RANGE, {std::to_string(slots)}) << '\n';
        return false;
    }
    if (request.group && (*request.group < 0 || *request.group > kMaxGroup)) {
        err << LoadString(IDS_ENTRY_GROUP_RANGE) << '\n';
        return false;
    }
    return true;
}

} // namespace

int RunSetEntry(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    int status = kToolOk;
    const std::optional<SetEntryRequest> request = ParseRequest(args, err, status);
    if (!request)
        return status;
    if (!InRange(*request, err))
        return kToolFailed;
    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadDocument(*image, request->input, err))
        return kToolFailed;
    MEMORYENTRY &entry = Table(*image, request->kind)[size_t(request->slot - 1)];
    CEntryBuilder builder(request->kind);
    if (entry.bPresent)
        builder.Load(entry);
    if (builder.KeptWhole()) {
        err << LoadString(IDS_ENTRY_KEPT_WHOLE) << '\n';
        return kToolFailed;
    }
    if (request->group)
        builder.SetGroup(uint16_t(*request->group));
    if (!SetFields(builder, request->settings, err))
        return kToolFailed;
    // Built beside the slot first: the group name the entry keeps is read from the image as it was.
    MEMORYENTRY built;
    if (!builder.Build(built)) {
        err << ReportFileError(FILE_NO_MEMORY, true, request->target) << '\n';
        return kToolFailed;
    }
    TakeGroupName(built, *image, request->kind, request->slot);
    entry = std::move(built);
    image->bModified = 1;
    // An edit of an entry writes where it is told, into a folder that exists, as the window's save does.
    return SaveDocument(*image, request->target, err, MissingFolder::Refused);
}

} // namespace nubo
