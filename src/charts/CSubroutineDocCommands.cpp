// The commands of a subroutine window: close, save, options, parameters and variables, the
// three reports, and the renumbering of parameter references after the parameters were edited.

#include "charts/CSubroutineDoc.h"

#include "charts/NxInstructionBlock.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxCommandIds.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubOperandDescription.h"
#include "items/NxLumenVariable.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"

namespace words = NxTypeMaskWords;

namespace {

// Each suffix here is appended to the subroutine's own title to name a report window, while each
// title goes into the header printed at the top of that report. OpenSubroutineReport takes them as
// a pair, so the two ids passed together must belong to the same report.
constexpr int kInstructionsSuffix = 2607;    // " - Instructions"
constexpr int kInstructionsTitle = 2812;     // "Subroutine Block Instructions"
constexpr int kCrossReferenceTitle = 2813;   // "Subroutine Cross References"
constexpr int kCrossReferenceSuffix = 2788;  // " - Cross Reference"
constexpr int kDatabaseTitle = 2814;         // "Subroutine Database"
constexpr int kDatabaseSuffix = 2790;        // " - Database"
constexpr int kPassedParametersTitle = 2815; // "PASSED PARAMETERS"
// Asked as a yes/no question in OnConfigureParameters once the parameters were edited and the open
// strategy includes this subroutine.
constexpr int kParametersChangedText = 2810;
constexpr int kOptionsConfirmText = 3026;

// Report effects.
constexpr uint32_t kBoldUnderlined = NxRichTextDocument::bold | NxRichTextDocument::underline;

// The constants in NxTypeMaskWords are bare 32-bit words without their position. This puts one
// into the fourth of the five mask arguments and leaves the others zero, so only constants meant
// for that word may be passed.
NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// One section of the database report: its list, title and column labels (string id and the
// width it is padded to, 0 for none; a negative id is that many plain blanks before the next).
struct DatabaseSection {
    // A pointer to member lets one loop test the user's choice for each section with
    // choices.*section.choice instead of a separate branch per kind.
    int NxDatabaseReportChoices::*choice;
    uint32_t kind;
    int title;
    int leadingBlanks;
    std::vector<std::pair<int, uint32_t>> columns;
};

// The order of the rows is the order of the sections in the printed report. OnViewPrintDatabase
// has no code of its own per kind, so a further section needs only a row here and a matching int
// in the choices.
const DatabaseSection kSections[] = {
    {&NxDatabaseReportChoices::numericVariables,
     words::kNumericVariables,
     2791,
     38,
     {{2792, 50}, {2793, 8}, {2794, 0}, {2795, 0}, {2797, 0}}},
    {&NxDatabaseReportChoices::stringVariables,
     words::kStringVariable,
     2798,
     38,
     {{2792, 50}, {2794, 0}, {2799, 0}, {2797, 0}}},
    {&NxDatabaseReportChoices::communicationHandles,
     words::kCommunicationHandle,
     2930,
     38,
     {{2792, 50}, {2797, 0}, {2794, 0}, {-2, 0}, {2795, 0}}},
    {&NxDatabaseReportChoices::numericTables,
     words::kNumericTables,
     2800,
     39,
     {{2792, 50}, {2793, 8}, {2801, 0}, {2794, 0}, {2797, 0}}},
    {&NxDatabaseReportChoices::stringTables,
     words::kStringTable,
     2802,
     39,
     {{2792, 50}, {2799, 0}, {2801, 0}, {2794, 0}, {2797, 0}}},
};

void WriteSectionHead(NxRichTextDocument& report, const DatabaseSection& section) {
    report.AppendString(NxLumenString(static_cast<size_t>(section.leadingBlanks), ' '));
    report.AppendString(NxStrings::Get(section.title), kBoldUnderlined);
    report.AppendNewLines(2);
    bool first = true;
    int blanks = 1;
    for (const auto& [label, width] : section.columns) {
        // A negative entry prints nothing and only sets the gap before the next label. In the
        // communication handle section, -2 makes blanks 2, so label 2795 follows two blanks; the
        // gap then falls back to 1.
        if (label < 0) {
            blanks = -label;
            continue;
        }
        // The first label starts at the left edge, so a gap is written only from the second label
        // on.
        if (!first)
            report.AppendString(NxLumenString(static_cast<size_t>(blanks), ' '));
        report.AppendString(NxStrings::Get(label), kBoldUnderlined, width);
        first = false;
        blanks = 1;
    }
    report.AppendNewLines(2);
}

using Dialog = StrategyUiOperation;

// Whether the application's windows provide the dialog.
bool Provides(Dialog dialog) {
    // Without an application database no dialog counts as provided, so the Needs conditions that
    // use this helper then fail.
    NxAppDatabase* app = NxGetAppDatabase();
    return app && app->GetUiHooks().Provides(dialog);
}

} // namespace

// ---- Command table ----

const NxCommandTable& CSubroutineDoc::GetCommandTable() const {
    // The table is built once, on the first call, and then shared by all subroutine documents, so
    // the handlers and conditions must not depend on a particular document; the lambdas therefore
    // capture nothing. The parent's table is fetched with a qualified call, because a plain
    // GetCommandTable() would enter this function again while its static is still being
    // initialised.
    static const NxCommandTable table =
        NxCommandTable::Of<CSubroutineDoc>(&this->NxFlowchartDocument::GetCommandTable())
            .On(NxCommandId::kCloseSubroutine, &CSubroutineDoc::OnFileClose)
            .Update(NxCommandId::kCloseSubroutine, &CSubroutineDoc::OnUpdateFileClose)
            .On(NxCommandId::kSaveSubroutine, &CSubroutineDoc::OnFileSave)
            .On(NxCommandId::kSaveDocument, &CSubroutineDoc::OnFileSave)
            .Update(NxCommandId::kSaveSubroutine, &CSubroutineDoc::OnUpdateFileSave)
            .On(NxCommandId::kSaveSubroutineAs, &CSubroutineDoc::OnFileSaveAs)
            .On(NxCommandId::kSubroutineProperties, &CSubroutineDoc::OnProperties)
            .Update(NxCommandId::kSubroutineProperties, &CSubroutineDoc::OnUpdateConfigureOnly)
            .On(NxCommandId::kSubroutineOptions, &CSubroutineDoc::OnSubroutineOptions)
            .Update(NxCommandId::kSubroutineOptions, &CSubroutineDoc::OnUpdateConfigureOnly)
            .On(NxCommandId::kConfigureParameters, &CSubroutineDoc::OnConfigureParameters)
            .Update(NxCommandId::kConfigureParameters, &CSubroutineDoc::OnUpdateConfigureOnly)
            .On(NxCommandId::kConfigureVariables, &CSubroutineDoc::OnConfigureVariables)
            .On(NxCommandId::kPrintSubroutineInstructions, &CSubroutineDoc::OnViewPrintInstructions)
            .On(NxCommandId::kPrintSubroutineDatabase, &CSubroutineDoc::OnViewPrintDatabase)
            .On(NxCommandId::kPrintSubroutineCrossReference, &CSubroutineDoc::OnViewPrintCrossReference)
            .On(NxCommandId::kPrintSubroutineGraphics, &CSubroutineDoc::OnPrintGraphics)
            .On(NxCommandId::kPrintPreviewSubroutine, &CSubroutineDoc::OnPrintPreviewGraphics)
            .Needs(NxCommandId::kPrintSubroutineGraphics,
                   [](CSubroutineDoc&) { return NxProvidesWindow(ChartUiOperation::PrintFlowchart); })
            .Needs(NxCommandId::kPrintPreviewSubroutine,
                   [](CSubroutineDoc&) { return NxProvidesWindow(ChartUiOperation::PrintFlowchart); })
            .Needs(NxCommandId::kSubroutineProperties,
                   [](CSubroutineDoc&) { return NxProvidesWindow(ChartUiOperation::EditDefaults); })
            .Needs(NxCommandId::kSubroutineOptions,
                   [](CSubroutineDoc&) { return Provides(Dialog::RunSubroutineOptionsSheet); })
            .Needs(NxCommandId::kConfigureParameters,
                   [](CSubroutineDoc&) { return Provides(Dialog::ConfigureSubroutineParameters); })
            .Needs(NxCommandId::kConfigureVariables,
                   [](CSubroutineDoc&) { return Provides(Dialog::ConfigureSubroutineVariables); })
            .Needs(NxCommandId::kPrintSubroutineInstructions,
                   [](CSubroutineDoc&) { return NxProvidesWindow(ChartUiOperation::ChooseInstructionsSort); })
            .Needs(NxCommandId::kPrintSubroutineDatabase,
                   [](CSubroutineDoc&) { return Provides(Dialog::ChooseDatabaseReport); });
    return table;
}

void CSubroutineDoc::OnFileClose() {
    // CanCloseFrame can refuse, and the document then stays open. A document without a view has no
    // frame to ask about and is closed at once.
    NxView* view = GetFirstView();
    if (view && !CanCloseFrame(view->GetParentFrame()))
        return;
    OnCloseDocument();
}

void CSubroutineDoc::OnUpdateFileClose(NxCmdUI& ui) {
    // Closing is barred only when both conditions hold: debug mode and at least one of the status
    // bits 0x4 and 0x8. A status of 0x4 disables the command in debug mode, while the same status
    // in another mode leaves it enabled.
    ui.Enable(!(m_nMode == modeDebug && (GetChartStatus() & (0x4 | 0x8))));
}

void CSubroutineDoc::OnFileSave() {
    OnSaveDocument(NxFileName());
}

void CSubroutineDoc::OnUpdateFileSave(NxCmdUI& ui) {
    if (IsModified())
        ui.Enable(true);
}

void CSubroutineDoc::OnUpdateConfigureOnly(NxCmdUI& ui) {
    // Shared by the properties, options and parameters commands, which are thus blocked in both
    // debug and online mode.
    ui.Enable(m_nMode != modeDebug && m_nMode != modeOnline);
}

void CSubroutineDoc::OnProperties() {
    EditProperties();
}

// ---- Options, parameters, variables ----

void CSubroutineDoc::OnSubroutineOptions() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    NxStrategyOptionsPages pages;
    // Each page set starts from the same flags of the document, so the sheet opens showing the
    // current state.
    pages.featureFlags = m_nDisplayFilters;
    pages.legacyFlags = m_nDisplayFilters;
    pages.qaFlags = m_nDisplayFilters;
    pages.disableStackCleanup = 0;
    // Any answer other than IDOK leaves before the flags are touched, so the edited pages are
    // simply dropped.
    if (app->GetUiHooks().Strategy().RunSubroutineOptionsSheet(pages, NxStrings::Get(kOptionsConfirmText)) !=
        IDOK)
        return;
    // A bit set on either of the two pages counts: 0x8 from the legacy page and 0x2 from the other
    // are handed on as 0xA.
    AddFeatureFlags(pages.legacyFlags | pages.qaFlags);
}

void CSubroutineDoc::OnConfigureVariables() {
    if (NxAppDatabase* app = NxGetAppDatabase())
        app->GetUiHooks().Strategy().ConfigureSubroutineVariables(Word3(words::kNumericVariables), -1, 3,
                                                                  m_Id);
}

void CSubroutineDoc::OnConfigureParameters() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    // The window receives the document itself and works on its parameters directly, so there is
    // nothing to copy back here. A zero result ends the command before the compile flag or the
    // strategy is considered.
    if (!app->GetUiHooks().Strategy().ConfigureSubroutineParameters(*this))
        return;
    // The flag does more than ask for a compile: Serialize renews the modification time only while
    // it is set, so it has to be set before the save further down.
    if (IsModified())
        m_bNeedsToBeCompiled = 1;
    // The question makes sense only if the open strategy calls this subroutine, which is looked up
    // by path. With no strategy, or one that does not include it, the edit stays in the document
    // until the user saves.
    NxStrategyDocumentSeam* strategy = app->GetStrategyDoc();
    if (!strategy || !strategy->FindIncludedSubroutine(GetPathName()))
        return;
    if (NxMessageBox(kParametersChangedText, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    OnSaveDocument(NxFileName());
    // The action is found by the subroutine's name and may be absent, in which case there is no
    // group to bring into line.
    if (NxActionDefinition* call = app->GetDefinitionLists().m_Actions.FindByName(GetSubroutineName()))
        call->SetGroup(m_wInstructionGroup);
}

// ---- Parameter renumbering ----

void CSubroutineDoc::RemapParameterOperands(const int* oldIds, const int* newIds) {
    // The two arrays run in parallel, and newIds needs a value at each index that oldIds uses. The
    // list ends at the first -1 or after 13 pairs, so a completely filled array needs no end mark.
    constexpr int kMaxPairs = 13;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || !oldIds || oldIds[0] == -1)
        return;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    db.GetFirstGraphic(graphic, 2, m_Id);
    while (graphic) {
        bool changed = false;
        // Only instruction blocks carry operands; for other graphics the cast gives null and the
        // walk goes on to the next one.
        if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get())) {
            NxInstructionBlock::InstructionList& instructions = block->GetInstructionList();
            for (size_t i = 0; i < instructions.GetCount(); ++i) {
                NxInstruction::OperandList& operands = instructions.GetAt(i)->GetOperandList();
                for (size_t o = 0; o < operands.GetCount(); ++o) {
                    NxOperandSpecifier* operand = operands.GetAt(o);
                    const int id = operand->GetOperandId();
                    // References to parameters have ids below -1. Ordinary ids from 0 up and the
                    // value -1 are left alone, which also keeps an operand from ever being
                    // compared with the end mark of the list.
                    if (id >= -1)
                        continue;
                    for (int pair = 0; pair < kMaxPairs && oldIds[pair] != -1; ++pair) {
                        if (oldIds[pair] == id) {
                            operand->SetOperandId(newIds[pair]);
                            changed = true;
                            // Stopping at the first match keeps a swap correct. With old ids -2,
                            // -3 and new ids -3, -2, an operand -2 becomes -3 and is done; going
                            // on to the second pair would turn it back into -2.
                            break;
                        }
                    }
                }
            }
        }
        // The id is taken before the step, because GetGraphicAfter refills the same variable and
        // needs to know where to continue. A changed block must be stored before that step as
        // well, or the edit would be lost with the old contents.
        const int id = graphic->GetId();
        if (changed)
            StoreGraphic(*graphic, editStoreOnly);
        db.GetGraphicAfter(graphic, id, 2, m_Id);
    }
}

// ---- Reports ----

NxRichTextDocument* CSubroutineDoc::OpenSubroutineReport(int titleId, int suffixId) {
    // Shared start of the reports. It returns null when there is no application database or no
    // report document could be opened, and callers must check for that before writing.
    NxAppDatabase* app = NxGetAppDatabase();
    NxRichTextDocument* report = app ? app->OpenReportDocument() : nullptr;
    if (!report)
        return nullptr;
    const NxLumenString subroutine = PlainTitle();
    // For a subroutine whose plain title is Mix, the instructions report is named "Mix -
    // Instructions"; the header gets the bare title.
    report->SetTitle(subroutine + NxStrings::Get(suffixId));
    report->WriteReportHeader(NxStrings::Get(titleId).c_str(), nullptr, nullptr, subroutine.c_str());
    report->AppendNewLines(2);
    return report;
}

void CSubroutineDoc::OnPrintGraphics() {
    if (NxAppDatabase* app = NxGetAppDatabase(); app && GetFirstView())
        app->GetUiHooks().Charts().PrintFlowchart(GetFirstView(), 0);
}

void CSubroutineDoc::OnPrintPreviewGraphics() {
    // The same window call as in OnPrintGraphics; only the last argument differs, 1 for the
    // preview and 0 for printing.
    if (NxAppDatabase* app = NxGetAppDatabase(); app && GetFirstView())
        app->GetUiHooks().Charts().PrintFlowchart(GetFirstView(), 1);
}

void CSubroutineDoc::OnViewPrintInstructions() {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    // The sort choice starts at 1 and is passed by reference, so the window can change it. If the
    // user backs out, the method ends before a report document is opened.
    int byName = 1;
    if (!app || !app->GetUiHooks().Charts().ChooseInstructionsSort(byName))
        return;
    NxRichTextDocument* report = OpenSubroutineReport(kInstructionsTitle, kInstructionsSuffix);
    if (!report)
        return;
    report->SetPrintMargins(100, 100, 100, 100);
    PrintInstructions(*report, byName);
    // The caret is put at the start and the window shown only after all the text is in, so the
    // reader begins at the top of the report.
    report->SetCaretPosition(0);
    report->ShowFrame();
}

void CSubroutineDoc::OnViewPrintCrossReference() {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    // This call takes no report and comes before one is opened; the item method of the same name
    // below writes into the report.
    PrintCrossReference();
    NxRichTextDocument* report = OpenSubroutineReport(kCrossReferenceTitle, kCrossReferenceSuffix);
    if (!report)
        return;
    report->SetPrintMargins(75, 75, -1, 75);
    NxDataDude& db = app->GetDataDude();
    // The order of this list is the order of the kinds in the report. Pointers and pointer tables
    // are included here, although the database report has no section for them.
    for (uint32_t kind :
         {words::kNumericVariables, words::kStringVariable, words::kCommunicationHandle,
          words::kNumericTables, words::kStringTable, words::kPointer, words::kPointerTable}) {
        // The item is owned by this pointer, which each step refills; it becomes null after the
        // last match and that ends the loop. The arguments 2 and m_Id restrict the walk to this
        // subroutine's own scope.
        std::unique_ptr<NxLumenItem> item;
        for (db.GetFirstItem(item, Word3(kind), 2, m_Id, 0); item;
             db.GetNextItem(item, Word3(kind), 2, m_Id, 0))
            item->PrintCrossReference(*report, 0);
    }
    report->SetCaretPosition(0);
    report->ShowFrame();
}

void CSubroutineDoc::OnViewPrintDatabase() {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    NxDatabaseReportChoices choices;
    // The window fills in the choices that decide which sections are printed and whether
    // descriptions are included; a refusal leaves before a report is opened.
    if (!app || !app->GetUiHooks().Strategy().ChooseDatabaseReport(2, choices))
        return;
    NxRichTextDocument* report = OpenSubroutineReport(kDatabaseTitle, kDatabaseSuffix);
    if (!report)
        return;
    report->SetPrintMargins(100, 75, 100, 75);
    NxDataDude& db = app->GetDataDude();
    for (const DatabaseSection& section : kSections) {
        if (!(choices.*section.choice))
            continue;
        // The heading waits until the first item has passed both tests below. A chosen section
        // whose items are all skipped, or which has none, therefore leaves neither a heading nor
        // blank lines.
        bool headWritten = false;
        std::unique_ptr<NxLumenItem> item;
        for (db.GetFirstItem(item, Word3(section.kind), 2, m_Id, 0); item;
             db.GetNextItem(item, Word3(section.kind), 2, m_Id, 0)) {
            // Items with negative ids are not the subroutine's own variables for this purpose;
            // ComputeLocalVariableSpace leaves them out in the same way.
            if (item->GetId() < 0)
                continue;
            // The line is written by NxLumenVariable, so an item that is not of that class or
            // derived from it cannot be listed.
            const auto* variable = dynamic_cast<const NxLumenVariable*>(item.get());
            if (!variable)
                continue;
            if (!headWritten) {
                WriteSectionHead(*report, section);
                headWritten = true;
            }
            variable->FormatDatabaseReportLine(*report, choices.descriptions);
        }
        if (headWritten)
            report->AppendNewLines(2);
    }
    if (choices.passedParameters) {
        // The parameters come from the document's own list and not from the database, so they need
        // a block of their own after the table-driven sections. Without parameters the title is
        // left out.
        if (m_pParameters->GetCount() > 0) {
            report->AppendString(NxLumenString(38, ' '));
            report->AppendString(NxStrings::Get(kPassedParametersTitle), kBoldUnderlined);
            report->AppendNewLines(2);
            for (size_t i = 0; i < m_pParameters->GetCount(); ++i)
                m_pParameters->GetAt(i)->PrintDatabaseEntry(*report, m_Id);
        }
        report->AppendNewLines(2);
    }
    report->SetCaretPosition(0);
    report->ShowFrame();
}
