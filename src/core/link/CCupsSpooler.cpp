/*
 * Lists the queues of the CUPS server, opens one by name and reads driver details from PPD text.
 * Opening first lists the queues again, so a printer object is made only for a name the server
 * reports at that moment. The PPD parser works line by line on views into the text and copies out
 * only the quoted values it needs.
 */
#include "CCupsSpooler.h"

#include "CCupsConnection.h"
#include "CCupsPrinter.h"

#include "CCupsLibrary.h"

#include <charconv>
#include <string_view>

namespace nubo {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is dropped at the end only, which lets files with CRLF line ends parse
    // like the others.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The quoted value of a main keyword line "*Keyword: "value"", or false.
bool QuotedValue(std::string_view line, std::string_view keyword, std::string &value)
{
    // The length test covers the asterisk, the keyword and at least one more character, so the
    // accesses that follow stay inside the line.
    if (line.size() < keyword.size() + 2 || line[0] != '*' || line.substr(1, keyword.size()) != keyword)
        return false;
    std::string_view rest = line.substr(1 + keyword.size());
    // The colon must follow at once, so a longer keyword that merely starts with this one does not
    // match.
    if (rest.empty() || rest.front() != ':')
        return false;
    rest = Trim(rest.substr(1));
    // Two characters are required so that a single quote mark is not taken as both the opening and
    // the closing one.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
        return false;
    value.assign(rest.substr(1, rest.size() - 2));
    return true;
}

} // namespace

CCupsSpooler::CCupsSpooler(std::string driverDir) : m_strDriverDir(std::move(driverDir)) {}

bool CCupsSpooler::ParsePpdSignature(const std::string &ppd, std::string &signature, int64_t &driverExtra)
{
    bool found = false;
    std::string_view text(ppd);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline is still parsed, then the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string value;
        // The first signature wins, while a later valid size replaces an earlier one. The scan
        // goes on after the signature because the size may follow it.
        if (!found && QuotedValue(line, kSignatureKeyword, value)) {
            signature = value;
            found = true;
        } else if (QuotedValue(line, kDriverExtraKeyword, value)) {
            int64_t n = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole value must be a number: "56" is taken, but "56 bytes" leaves driverExtra
            // as it was.
            if (ec == std::errc() && ptr == value.data() + value.size())
                driverExtra = n;
        }
    }
    return found;
}

bool CCupsSpooler::EnumPrinters(std::vector<SpoolerPrinterInfo> &printers)
{
    printers.clear();
    CCupsConnection connection;
    if (!connection.Handle())
        return false;
    const CCupsLibrary *cups = CCupsLibrary::Get();
    cups_dest_t *dests = nullptr;
    const int count = cups->getDests(static_cast<http_t *>(connection.Handle()), &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        if (dest.instance || !dest.name)
            continue; // an instance is the same queue with other options
        // The option may be missing, which gives null; the driver name is then empty.
        const char *model = cups->getOption("printer-make-and-model", dest.num_options, dest.options);
        printers.push_back({dest.name, model ? model : ""});
    }
    cups->freeDests(count, dests);
    return true;
}

std::unique_ptr<SpoolerPrinter> CCupsSpooler::OpenPrinter(const std::string &name)
{
    std::vector<SpoolerPrinterInfo> printers;
    if (name.empty() || !EnumPrinters(printers))
        return nullptr;
    for (const auto &p : printers) {
        if (p.strPrinterName == name)
            return std::make_unique<CCupsPrinter>(name);
    }
    return nullptr;
}

bool CCupsSpooler::GetDriverDirectory(std::string &dir)
{
    dir = m_strDriverDir;
    // An empty directory is reported as failure, though dir is still overwritten.
    return !dir.empty();
}

} // namespace nubo
