#include "NuboHelpPage.h"

namespace nubo {

const HelpPage &NuboHelpPage()
{
    static const HelpPage page{
        .program = "nubo",
        .summary = "manage the registered memory of ORBEL PRO label printers",
        .synopsis = {"[--emulated] [--no-splash] [--] [FILE.zvd]", "--help | --version"},
        .description =
            "NUBO moves the label files, address and name records and user-drawn glyphs registered in a "
            "label "
            "printer between the printer and .zvd documents. It talks to the printer through the spooler: "
            "CUPS, or a local INI spooler file named by NUBO_SPOOLER or by the program's settings. Without a "
            "printer, --emulated starts it on the emulated printer kept in the work folder. Only one copy "
            "runs for a user; a second start hands its document to the running copy. Qt's own options, such "
            "as -platform, are accepted as well.",
        .options =
            {{"--emulated",
              "Start on the emulated printer, unless a spooler is configured (NUBO_SPOOLER, or Spooler in "
              "the "
              "settings). The emulated printer is a local spooler file naming one printer of the family, "
              "$XDG_DATA_HOME/ZENKOR/NUBO/emulated/spooler.ini; its memory is kept beside it between runs "
              "and "
              "starts with a few sample entries."},
             {"--no-splash", "Do not show the splash window."},
             {"-h, --help", "Print this help and exit."},
             {"-v, --version", "Print the version and exit."},
             {"--", "End of the options: the next argument is a document even when it starts with \"-\"."},
             {"FILE.zvd", "The document to open; a new one when not given."}},
        .commands = {},
        .exitStatus = {{"0", "The program ended normally, or handed its document to the running copy."},
                       {"2", "The command line was wrong; the usage is printed on standard error."}},
        .environment = {{"NUBO_SPOOLER", "The spooler: ini:PATH for a local INI spooler file, or cups."},
                        {"XDG_DATA_HOME",
                         "The work folder is $XDG_DATA_HOME/ZENKOR/NUBO (~/.local/share when not "
                         "set)."},
                        {"XDG_CONFIG_HOME",
                         "The settings are $XDG_CONFIG_HOME/ZENKOR/NUBO.conf (~/.config when not "
                         "set)."}},
        .files = {{"~/.local/share/ZENKOR/NUBO/emulated/",
                   "The emulated printer: spooler.ini and the printer's "
                   "memory in printers/."},
                  {"~/.config/ZENKOR/NUBO.conf", "The settings."}},
        .examples = {{"nubo --emulated", "Try NUBO without a printer:"},
                     {"nubo letters.zvd", "Open a document:"},
                     {"nubo -- -draft.zvd", "Open a document whose name starts with a hyphen:"}},
    };
    return page;
}

} // namespace nubo
