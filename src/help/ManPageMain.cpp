// nubo-help-files: writes the manual pages nubo.1 and nubo-tool.1 and the bash completion of nubo-tool
// into a folder, from the same help the programs print for --help. Run by the build.
//
//   nubo-help-files OUTDIR VERSION

#include <fstream>
#include <iostream>
#include <string>

#include "NuboHelpPage.h"
#include "ToolHelpPage.h"

namespace {

bool Write(const std::string &path, void (*write)(std::ostream &, const std::string &),
           const std::string &arg)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    write(out, arg);
    out.close();
    if (!out) {
        std::cerr << "nubo-help-files: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::cerr << "usage: nubo-help-files OUTDIR VERSION\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::string version = argv[2];
    const bool ok =
        Write(
            dir + "/nubo.1",
            [](std::ostream &out, const std::string &v) { nubo::WriteManPage(nubo::NuboHelpPage(), v, out); },
            version) &&
        Write(
            dir + "/nubo-tool.1",
            [](std::ostream &out, const std::string &v) { nubo::WriteManPage(nubo::ToolHelpPage(), v, out); },
            version) &&
        Write(
            dir + "/nubo-tool",
            [](std::ostream &out, const std::string &) {
                nubo::WriteBashCompletion(nubo::ToolHelpPage(), out);
            },
            version);
    return ok ? 0 : 1;
}
