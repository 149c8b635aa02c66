#pragma once

// A whole program start against the emulated printer in a temporary folder, with every question
// answered by a scripted prompter, and helpers to look at the printer's memory and the panes.

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include "../app/AppTestEnv.h"
#include "app/CNUBOApp.h"
#include "app/ScriptedPrompter.h"
#include "controls/CNUBOListBox.h"
#include "link/DocumentSave.h"
#include "model/MemoryImage.h"
#include "model/ZvdFile.h"
#include "view/CFileCommands.h"
#include "view/CListCommands.h"
#include "view/CNUBOView.h"
#include "view/CPaneCommands.h"
#include "view/CViewCommands.h"

namespace nubo::test {

// Full-width letters for entry names: Ａ, Ｂ and Ｃ in code page 932.
inline const std::string kA = "\x82\x60";
inline const std::string kB = "\x82\x61";
inline const std::string kC = "\x82\x62";

// An address entry whose name field is the given code-page-932 text, in a group.
inline void PutAddress(MEMORYIMAGE &image, int slot, const std::string &name, uint16_t group = 0,
                       const std::string &groupName = {})
{
    MEMORYENTRY *entry = GetEntry(image, DATAKIND_ADDRESS, slot);
    QVERIFY(entry);
    QVERIFY(BuildAddressEntry(*entry, {"", "", "", "", "", name, ""}));
    entry->wGroup = group;
    if (!groupName.empty())
        QVERIFY(SetGroupName(*entry, groupName));
}

inline std::string NameOf(const MEMORYIMAGE &image, int slot)
{
    const MEMORYENTRY *entry = GetEntry(image, DATAKIND_ADDRESS, slot);
    if (!entry || !IsPresent(image, DATAKIND_ADDRESS, slot))
        return {};
    return std::string(entry->Payload().begin(), entry->Payload().end());
}

inline std::string GroupNameOf(const MEMORYIMAGE &image, int kind, int slot)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, slot);
    const PayloadView payload = entry->Payload();
    const PayloadPos pos = GetGroupText(payload);
    return pos ? StringAt(payload, *pos) : std::string();
}

// Slots present in a table, ascending.
inline std::vector<int> PresentSlots(const MEMORYIMAGE &image, int kind)
{
    std::vector<int> found;
    for (int i = 0; i < SlotCount(kind); ++i)
        if (IsPresent(image, kind, i))
            found.push_back(i);
    return found;
}

class PaneTestEnv {
public:
    static inline const QString kPrinter = QStringLiteral("ORBEL VX520");

    PaneTestEnv()
    {
        SetPrompter(&prompter);
        env.WriteSpooler({kVX520});
        QDir().mkpath(env.Path(QStringLiteral("documents/DATA")));
    }
    ~PaneTestEnv()
    {
        app.reset();
        SetPrompter(nullptr);
    }

    // The printer's memory before the program starts.
    void SeedPrinter(const MEMORYIMAGE &image)
    {
        MEMORYIMAGE copy;
        CopyImage(copy, image);
        QCOMPARE(SaveImageFile(copy, PrinterFile()), 0);
    }
    // Printer settings ([Printer] and [Fault] keys).
    void PrinterIni(const QByteArray &text)
    {
        QFile file(QDir(env.Path(QStringLiteral("state"))).filePath(kPrinter + QStringLiteral(".ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    bool Start()
    {
        app = std::make_unique<CNUBOApp>();
        if (!app->InitInstance(env.Options()))
            return false;
        view = app->View();
        commands = CViewCommands::Of(*view);
        if (commands) // list imports are stored as read, without the confirmation dialog
            commands->Lists().SetImportConfirmer(
                [](int, ListImportPlan &, const CListCommands::ImportReread &) { return true; });
        prompter.Clear();
        return commands != nullptr;
    }

    std::string PrinterFile() const
    {
        return QFile::encodeName(
                   QDir(env.Path(QStringLiteral("state"))).filePath(kPrinter + QStringLiteral(".zvd")))
            .toStdString();
    }
    // The printer's memory now.
    std::unique_ptr<MEMORYIMAGE> Printer() const
    {
        auto image = std::make_unique<MEMORYIMAGE>();
        // A printer that never stored anything has no memory file yet: its memory is the empty image.
        static_cast<void>(LoadImageFile(*image, PrinterFile()));
        return image;
    }
    std::string DataFile(const QString &name) const
    {
        return QFile::encodeName(env.Path(QStringLiteral("documents/DATA/") + name)).toStdString();
    }

    MEMORYIMAGE &Left() { return *view->Image(CNUBOView::Left); }
    MEMORYIMAGE &Right() { return *view->Image(CNUBOView::Right); }
    CPaneCommands &Panes() { return commands->Panes(); }
    CFileCommands &Files() { return commands->Files(); }

    // Shows the kind, makes the right pane the printer pane and reads it.
    void ReadPrinter(int kind)
    {
        view->SelectKind(kind);
        view->ActivateSide(CNUBOView::Right);
        Files().ReadPrinter();
    }
    // Selects exactly these lines of a pane and makes it active; the caret goes to the first.
    void Select(CNUBOView::Side side, std::initializer_list<int> rows)
    {
        view->ActivateSide(side);
        CNUBOListBox *list = view->List(side);
        list->clearSelection();
        if (rows.size() > 0)
            list->SetCaretIndex(*rows.begin());
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    void Caret(CNUBOView::Side side, int row)
    {
        view->ActivateSide(side);
        view->List(side)->clearSelection();
        view->List(side)->SetCaretIndex(row);
    }

    AppTestEnv env;
    ScriptedPrompter prompter;
    std::unique_ptr<CNUBOApp> app;
    CNUBOView *view = nullptr;
    CViewCommands *commands = nullptr;
};

} // namespace nubo::test
