#include "CPrinterChoiceCommands.h"
#include "app/TableText.h"

#include <QDialog>

#include <algorithm>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
#include "link/CBatchWorker.h"
#include "link/CComMsg.h"
#include "link/CPrinterChoiceDlg.h"
#include "link/CPrinterEnvironment.h"
#include "link/CSeveralPrintersDlg.h"
#include "link/CWaitCursor.h"
#include "safety/CSeveralPrinterWrite.h"
#include "view/CNUBOView.h"
#include "view/CPaneCommands.h"
#include "view/CSnapshotKeeper.h"

namespace nubo {

namespace {

std::vector<FamilyPrinter> Connected(const std::vector<FamilyPrinter> &printers)
{
    std::vector<FamilyPrinter> connected;
    std::copy_if(printers.begin(), printers.end(), std::back_inserter(connected),
                 [](const FamilyPrinter &p) { return p.bConnected; });
    return connected;
}

const FamilyPrinter *Find(const std::vector<FamilyPrinter> &printers, const std::string &name)
{
    const auto found = std::find_if(printers.begin(), printers.end(),
                                    [&](const FamilyPrinter &p) { return p.strPrinterName == name; });
    return found == printers.end() ? nullptr : &*found;
}

QString CaptionOf(const std::vector<FamilyPrinter> &printers, const std::string &name)
{
    const FamilyPrinter *p = Find(printers, name);
    return CPrinterChoiceDlg::Caption(name, p ? p->strModelName : std::string("-"));
}

// What happened to one printer, as the result window says it.
std::string OutcomeText(const PrinterWriteOutcome &o)
{
    if (o.bDeclined)
        return LoadString(IDS_SEVERAL_NOTHING_SENT);
    if (o.nCode != LINK_OK) {
        std::string why = LinkErrorText(o.nCode);
        std::replace(why.begin(), why.end(), '\n', ' ');
        const std::string failed = FormatString(IDS_SEVERAL_FAILED, {why});
        return o.written.empty()
                   ? failed
                   : FormatString(IDS_SEVERAL_WRITTEN, {std::to_string(o.written.size())}) + failed;
    }
    if (o.nNotWritten > 0)
        return FormatString(IDS_SEVERAL_WRITTEN_SOME,
                            {std::to_string(o.written.size()), std::to_string(o.nNotWritten)});
    return FormatString(IDS_SEVERAL_WRITTEN, {std::to_string(o.written.size())});
}

} // namespace

CPrinterChoiceCommands::CPrinterChoiceCommands(CNUBOView &view, AppState &state,
                                               CPrinterEnvironment *printers, CPaneCommands &panes)
    : m_view(view), m_state(state), m_pDiscovery(printers ? &printers->Discovery() : nullptr), m_panes(panes)
{
}

void CPrinterChoiceCommands::Install()
{
    m_view.SetPrinterAddress([this]() { return PrinterAddress(); });
    m_view.Register({
        {.id = ID_FILE_CHOOSE_PRINTER,
         .textId = IDS_CHOOSE_PRINTER_MENU,
         .enabled = [this]() { return CanChoose(); },
         .action = [this]() { ChoosePrinter(); }},
        {.id = ID_FILE_WRITE_SEVERAL,
         .textId = IDS_WRITE_SEVERAL_MENU,
         .enabled = [this]() { return CanWriteSeveral(); },
         .action = [this]() { WriteToSeveral(); }},
    });
}

// The rules use what discovery found last: asking every printer at each keystroke would be slow and
// would talk to printers the user is not using.
bool CPrinterChoiceCommands::CanChoose() const
{
    return m_pDiscovery && !m_pDiscovery->LastFound().empty();
}

bool CPrinterChoiceCommands::CanWriteSeveral() const
{
    if (!m_pDiscovery || Connected(m_pDiscovery->LastFound()).size() < 2)
        return false;
    return !m_panes.CollectSlots(CNUBOView::Left, false).empty();
}

QString CPrinterChoiceCommands::CurrentText(const AppState &state, const CPrinterDiscovery *discovery)
{
    if (!discovery || discovery->LastFound().empty())
        return {};
    if (state.m_strPrinterName.empty())
        return TableText(IDS_NO_PRINTER);
    return CaptionOf(discovery->LastFound(), state.m_strPrinterName);
}

std::string CPrinterChoiceCommands::PrinterAddress() const
{
    // With one printer of the family installed the address is the model file, as it always was.
    if (!m_pDiscovery || m_pDiscovery->LastFound().size() < 2)
        return m_state.m_strModelFile;
    return CurrentText(m_state, m_pDiscovery).toStdString();
}

void CPrinterChoiceCommands::ChoosePrinter()
{
    if (!m_pDiscovery)
        return;
    const std::vector<FamilyPrinter> connected = Connected(m_pDiscovery->ListPrinters());
    if (connected.empty()) {
        CPaneCommands::ShowLinkError(m_pDiscovery->LastFound().empty() ? LINK_NO_FAMILY_PRINTER
                                                                       : LINK_FAILED);
        return;
    }
    const std::string preselected =
        !m_state.m_strPrinterName.empty() ? m_state.m_strPrinterName : m_pDiscovery->RememberedPrinter();
    const std::string chosen = m_chooser.Ask(connected, preselected);
    if (chosen.empty())
        return;
    const bool other = chosen != m_state.m_strPrinterName;
    m_pDiscovery->ChoosePrinter(chosen);
    static_cast<void>(m_pDiscovery->FindPrinters());
    if (other && m_view.RightIsPrinter())
        ReadNewPrinter();
    m_view.Model(CNUBOView::Right).CaptionChanged();
}

void CPrinterChoiceCommands::ReadNewPrinter()
{
    // Nothing read from the old printer stays in the pane: it starts empty, and a read of the new one
    // that fails leaves it empty and no longer the printer pane.
    MEMORYIMAGE &right = *m_view.Image(CNUBOView::Right);
    ClearImage(right);
    m_view.SetRightIsPrinter(false);
    m_view.ActivateSide(CNUBOView::Right);
    m_view.Model(CNUBOView::Right).ContentsReplaced();
    m_view.RunCommand(ID_FILE_OPEN_PRINTER);
}

void CPrinterChoiceCommands::WriteToSeveral()
{
    if (!m_pDiscovery)
        return;
    const std::vector<int> chosenSlots = m_panes.CollectSlots(CNUBOView::Left, false);
    if (chosenSlots.empty())
        return;
    const std::vector<FamilyPrinter> printers = m_pDiscovery->ListPrinters();
    const std::vector<FamilyPrinter> connected = Connected(printers);
    if (connected.empty()) {
        CPaneCommands::ShowLinkError(printers.empty() ? LINK_NO_FAMILY_PRINTER : LINK_FAILED);
        return;
    }
    CSeveralPrintersDlg dialog(connected, m_view.window());
    const int result = m_runSeveral ? m_runSeveral(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    const std::vector<std::string> chosen = dialog.Chosen();
    const MEMORYIMAGE &left = *m_view.Image(CNUBOView::Left);
    const int kind = m_view.CurrentKind();
    if (kind == DATAKIND_GLYPH) {
        // Every size that any of the chosen models needs.
        int needed = 0;
        for (const std::string &name : chosen) {
            ORBELMODELINFO model;
            if (m_pDiscovery->GetPrinterModel(name, model) && model.nGlyphSizes > 0)
                needed |= model.nGlyphSizes;
        }
        std::vector<PayloadView> glyphs;
        for (int slot : chosenSlots)
            glyphs.push_back(GetEntry(left, kind, slot)->Payload());
        if (needed != 0 && !m_panes.GlyphSizeCheck(glyphs, needed))
            return;
    }

    std::vector<PrinterWriteOutcome> outcomes;
    {
        CComMsg progress;
        CSeveralPrinterWrite writer(*m_pDiscovery, &m_panes.Snapshots(), &progress);
        writer.SetClock(m_panes.Snapshots().Clock());
        writer.SetStarting([&](const std::string &name) {
            const QString text = QString::fromStdString(
                FormatString(IDS_SEVERAL_TO_PRINTER, {CaptionOf(printers, name).toStdString()}));
            CBatchWorker::OnWindowThread([&]() { progress.SetPrinterText(text); });
        });
        progress.ShowNow();
        CWaitCursor wait;
        // The printers are written on a worker thread (link/CBatchWorker.h) behind the modal progress
        // window, so the window keeps answering. The worker reads the left pane (nothing changes it
        // while the progress window is up) and writes only the links, discovery's list (the rules that
        // read it wait for the work) and outcomes, which this thread reads after the join. Progress,
        // the overwrite questions and the snapshot question come back to this thread.
        const UsedSlotRule rule = dialog.Rule();
        CBatchWorker::Run([&]() {
            outcomes = writer.Write(chosen, CSnapshotKeeper::kTransfer, chosenSlots, left, rule, &m_panes);
        });
        progress.hide();
    }
    m_view.repaint();

    // The printer pane shows the current printer: when it was written, it shows what it holds now.
    const bool currentWritten =
        std::any_of(outcomes.begin(), outcomes.end(), [&](const PrinterWriteOutcome &o) {
            return o.bSent && o.strPrinter == m_state.m_strPrinterName;
        });
    if (currentWritten && m_view.RightIsPrinter()) {
        const CNUBOView::Side active = m_view.ActiveSide();
        m_view.ActivateSide(CNUBOView::Right);
        m_view.RunCommand(ID_FILE_OPEN_PRINTER);
        m_view.ActivateSide(active);
    }

    std::vector<QString> rows;
    for (const PrinterWriteOutcome &o : outcomes)
        rows.push_back(CaptionOf(printers, o.strPrinter) + QStringLiteral(": ") +
                       QString::fromStdString(OutcomeText(o)));
    CSeveralResultDlg report(rows, m_view.window());
    report.exec();
}

} // namespace nubo
