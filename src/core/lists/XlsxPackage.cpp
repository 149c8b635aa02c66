/*
 * Follows the relationships of an .xlsx package from its root to the workbook and on to the
 * worksheets, shared strings and styles. Two small XML handlers collect the raw data: RelsHandler
 * maps ids to targets, and WorkbookHandler notes which ids the sheets use. LocateXlsxParts then
 * joins the two by id and turns the targets into part names.
 */
#include "XlsxPackage.h"

#include <string_view>

namespace nubo {

namespace {

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

struct Relationship {
    std::string type;
    std::string target;
};

class RelsHandler : public CXmlHandler {
public:
    std::map<std::string, Relationship> byId;
    void OnStart(std::string_view name, const char **attrs) override
    {
        if (name != "Relationship")
            return;
        const char *id = XmlAttr(attrs, "Id");
        const char *type = XmlAttr(attrs, "Type");
        const char *target = XmlAttr(attrs, "Target");
        const char *mode = XmlAttr(attrs, "TargetMode");
        // External targets lie outside the package and name no part. A missing type is kept as
        // empty text, which matches none of the endings looked for later.
        if (id && target && !(mode && std::string_view(mode) == "External"))
            byId[id] = {type ? type : "", target};
    }
    void OnEnd(std::string_view) override {}
    void OnText(std::string_view) override {}
};

class WorkbookHandler : public CXmlHandler {
public:
    std::string firstSheetRel;
    std::map<std::string, std::string> sheetRelByName;
    bool date1904 = false;
    void OnStart(std::string_view name, const char **attrs) override
    {
        if (name == "workbookPr") {
            const char *d = XmlAttr(attrs, "date1904");
            date1904 = d && (std::string_view(d) == "1" || std::string_view(d) == "true");
        } else if (name == "sheet") {
            const char *rel = XmlAttr(attrs, "id");
            const char *sheetName = XmlAttr(attrs, "name");
            if (!rel)
                return;
            // The first sheet is noted in document order here, because the map below sorts by name
            // and loses that order.
            if (firstSheetRel.empty())
                firstSheetRel = rel;
            // Of two sheets with the same name, emplace keeps the first.
            if (sheetName)
                sheetRelByName.emplace(sheetName, rel);
        }
    }
    void OnEnd(std::string_view) override {}
    void OnText(std::string_view) override {}
};

// The part of the workbook's main document (normally "xl/workbook.xml").
std::string WorkbookPart(const CZipArchive &zip)
{
    RelsHandler rels;
    if (zip.ParseXml("_rels/.rels", rels, kSmallPartLimit)) {
        for (const auto &[id, rel] : rels.byId) {
            // Only the ending is compared, since the transitional and strict variants of the
            // format use different beginnings for the same relationship type.
            if (EndsWith(rel.type, "/officeDocument"))
                return ResolvePartName("", rel.target);
        }
    }
    return "xl/workbook.xml";
}

} // namespace

bool LocateXlsxParts(const CZipArchive &zip, XlsxParts &parts)
{
    parts = XlsxParts{};
    parts.workbook = WorkbookPart(zip);
    WorkbookHandler workbook;
    RelsHandler rels;
    if (!zip.ParseXml(parts.workbook, workbook, kSmallPartLimit) ||
        !zip.ParseXml(RelationshipsPartOf(parts.workbook), rels, kSmallPartLimit))
        return false;
    parts.date1904 = workbook.date1904;
    for (const auto &[id, rel] : rels.byId) {
        if (EndsWith(rel.type, "/sharedStrings"))
            parts.sharedStrings = ResolvePartName(parts.workbook, rel.target);
        else if (EndsWith(rel.type, "/styles"))
            parts.styles = ResolvePartName(parts.workbook, rel.target);
    }
    for (const auto &[name, relId] : workbook.sheetRelByName) {
        const auto rel = rels.byId.find(relId);
        if (rel != rels.byId.end())
            parts.sheetsByName[name] = ResolvePartName(parts.workbook, rel->second.target);
    }
    // A workbook without sheets, or one whose first sheet has no matching relationship, still
    // succeeds with firstSheet empty, so callers must test for that.
    const auto first = rels.byId.find(workbook.firstSheetRel);
    if (first != rels.byId.end())
        parts.firstSheet = ResolvePartName(parts.workbook, first->second.target);
    return true;
}

} // namespace nubo
