/*
 * Shows the application options as pages of a sheet and copies them back once the user accepts.
 * Each page takes its values from NxApplicationOptions into members when it is constructed, and
 * moves them between members and controls through DoDataExchange or, on the Debugger page,
 * OnInitDialog and OnOK. Store reads only those members, so it has to run after the pages have
 * taken over their controls. In debug mode only the Debugger page is made, and the options of the
 * other two keep their values.
 */
#include "ui/options/NxApplicationOptionsSheet.h"

#include "core/MessageService.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/controls/NxFindControl.h"
#include "ui_NxDlgOptionsAdvancedTab.h"
#include "ui_NxDlgOptionsDebuggerTab.h"
#include "ui_NxDlgOptionsWorkspaceTab.h"

namespace {

// The warnings of the Advanced page's switches.
struct AdvancedWarning {
    // Compared with ControlIdOf of the clicked box; a box whose id has no entry gives no message.
    int id;
    const char* text;
};
// The line breaks and leading blanks are part of the message: they indent the continuation lines
// under their heading, so a changed wording needs its spacing redone.
constexpr AdvancedWarning kWarnings[] = {
    {6240, "Advantage: Enabling this option makes it much faster to add\n"
           "                    Points and Variables in strategies that have\n"
           "                    a large number of charts.\n\n"
           "Disadvantage: If the items you add already exist in VelkScript\n"
           "                        blocks, their reference counts will not\n"
           "                        be updated.\n\n"
           "We recommend you use Regenerate Reference Counts on the\n"
           "Tools menu when you have finished adding all of your items."},
    {6241, "Advantage: Enabling this option makes it much faster to rename\n"
           "                   Points and Variables in strategies that have a\n"
           "                   large number of charts but no VelkScript blocks.\n\n"
           "Disadvantage: Items will not be renamed in VelkScript blocks.\n"
           "                        If any renamed items are in VelkScript\n"
           "                        blocks, the strategy will not compile.\n\n"
           "This feature should not be used to rename items that exist\n"
           "in VelkScript blocks."},
    {6242, "Advantage: Enabling this option makes it possible to delete\n"
           "                    Points and Variables that are used in the\n"
           "                    strategy.\n\n"
           "Disadvantage: Items that are referenced in Condition and\n"
           "                        Action blocks will become invalid and\n"
           "                        the strategy will not compile.\n\n"
           "This feature should only be used to remove items that are\n"
           "in VelkScript blocks."},
};

} // namespace

// ---- Workspace ----

NxDlgOptionsWorkspaceTab::NxDlgOptionsWorkspaceTab(const NxApplicationOptions& options)
    : NxOptionsPage(kTemplateId, kTemplateId), m_bLoadLastMode(options.loadLastMode),
      m_bLoadLastStrategy(options.loadLastStrategy), m_bPromptForSave(options.promptForSave),
      m_bShowTypeInfo(options.showTypeInfo), m_ui(std::make_unique<Ui::NxDlgOptionsWorkspaceTab>()) {
    // Creates the controls only. The stored values are already in the members and reach the boxes
    // through DoDataExchange.
    m_ui->setupUi(this);
}

// Defined in this file because unique_ptr needs the complete Ui class to delete it, and the ui_
// header is included here.
NxDlgOptionsWorkspaceTab::~NxDlgOptionsWorkspaceTab() = default;

// One list of pairs serves both loading and saving, with dx carrying the direction. A new option
// on this page needs a pair here, a start value in the constructor and a line in Store.
void NxDlgOptionsWorkspaceTab::DoDataExchange(NxDataExchange& dx) {
    DDX_Check(dx, m_ui->loadLastStrategy, m_bLoadLastStrategy);
    DDX_Check(dx, m_ui->loadLastMode, m_bLoadLastMode);
    DDX_Check(dx, m_ui->promptForSave, m_bPromptForSave);
    DDX_Check(dx, m_ui->showTypeInfo, m_bShowTypeInfo);
}

// ---- Debugger ----

NxDlgOptionsDebuggerTab::NxDlgOptionsDebuggerTab(const NxApplicationOptions& options)
    : NxOptionsPage(kTemplateId, kTemplateId), m_nPerformance(options.debuggerPerformance),
      m_bAutocenter(options.debuggerAutocenter),
      m_bPromptForStartOrStop(options.debuggerPromptForStartOrStop),
      m_ui(std::make_unique<Ui::NxDlgOptionsDebuggerTab>()) {
    m_ui->setupUi(this);
}

NxDlgOptionsDebuggerTab::~NxDlgOptionsDebuggerTab() = default;

void NxDlgOptionsDebuggerTab::OnInitDialog() {
    // The range goes first because Qt clips a value to the range in force; set earlier, a stored
    // value above the control's default maximum would be cut. A stored value above
    // kSlowestPerformance is shown as kSlowestPerformance, and OnOK then keeps that.
    m_ui->performance->setRange(0, kSlowestPerformance);
    m_ui->performance->setValue(m_nPerformance);
    m_ui->autocenter->setChecked(m_bAutocenter != 0);
    m_ui->promptStartStop->setChecked(m_bPromptForStartOrStop != 0);
}

// Until this runs the members still hold the values from the constructor, and those are what Store
// would read. A flag stored as any nonzero number comes back as exactly 1 when its box is checked.
void NxDlgOptionsDebuggerTab::OnOK() {
    m_nPerformance = m_ui->performance->value();
    m_bAutocenter = m_ui->autocenter->isChecked() ? 1 : 0;
    m_bPromptForStartOrStop = m_ui->promptStartStop->isChecked() ? 1 : 0;
}

// ---- Advanced ----

NxDlgOptionsAdvancedTab::NxDlgOptionsAdvancedTab(const NxApplicationOptions& options)
    : NxOptionsPage(kTemplateId, kTemplateId), m_bNoScriptSearchWhenAdding(options.noScriptSearchWhenAdding),
      m_bNoScriptSearchWhenRenaming(options.noScriptSearchWhenRenaming),
      m_bAllowDeletingReferencedItems(options.allowDeletingReferencedItems),
      m_ui(std::make_unique<Ui::NxDlgOptionsAdvancedTab>()) {
    m_ui->setupUi(this);
    // Has to follow setupUi, which creates the boxes. Qt emits clicked for the user's clicks and
    // not for setChecked, so filling in stored options brings up no warnings. The lambda holds its
    // own copy of the box pointer, and passing this as context ends the connection with the page.
    for (QCheckBox* box :
         {m_ui->noSearchWhenAdding, m_ui->noSearchWhenRenaming, m_ui->allowDeletingReferenced})
        connect(box, &QCheckBox::clicked, this, [this, box] { OnClicked(box); });
}

NxDlgOptionsAdvancedTab::~NxDlgOptionsAdvancedTab() = default;

void NxDlgOptionsAdvancedTab::DoDataExchange(NxDataExchange& dx) {
    // These members are what Store copies out; the warnings in OnClicked do not change them.
    DDX_Check(dx, m_ui->noSearchWhenAdding, m_bNoScriptSearchWhenAdding);
    DDX_Check(dx, m_ui->noSearchWhenRenaming, m_bNoScriptSearchWhenRenaming);
    DDX_Check(dx, m_ui->allowDeletingReferenced, m_bAllowDeletingReferencedItems);
}

void NxDlgOptionsAdvancedTab::OnClicked(QCheckBox* box) {
    // When clicked arrives, the box already has its new state, so only switching an option on
    // warns and switching it off stays silent.
    if (!box->isChecked())
        return;
    // The warning only informs: it offers OK alone, and the box stays checked afterwards. The
    // box's own text is the caption.
    for (const AdvancedWarning& warning : kWarnings)
        if (warning.id == ControlIdOf(box))
            NxMessageBox(warning.text, MB_OK | MB_ICONWARNING, GetControlText(box));
}

// ---- The sheet ----

NxApplicationOptionsSheet::NxApplicationOptionsSheet(const NxApplicationOptions& options, bool debugMode,
                                                     QWidget* parent)
    : NxApplicationOptionsSheet(debugMode ? nullptr : new NxDlgOptionsWorkspaceTab(options),
                                new NxDlgOptionsDebuggerTab(options),
                                debugMode ? nullptr : new NxDlgOptionsAdvancedTab(options), parent) {}

// Takes pages that already exist, so that the same pointers can go to the base sheet and into the
// members Store reads. Workspace and Advanced may be null, as they are in debug mode; the Debugger
// page must be there, because Store uses it without a test.
NxApplicationOptionsSheet::NxApplicationOptionsSheet(NxDlgOptionsWorkspaceTab* workspace,
                                                     NxDlgOptionsDebuggerTab* debugger,
                                                     NxDlgOptionsAdvancedTab* advanced, QWidget* parent)
    : NxOptionsPropertySheet("Zel Control Options", parent, 0, workspace, debugger, nullptr, advanced,
                             nullptr, nullptr),
      m_pWorkspace(workspace), m_pDebugger(debugger), m_pAdvanced(advanced) {}

void NxApplicationOptionsSheet::Store(NxApplicationOptions& options) const {
    // Without the page these four fields are left alone. For example, promptForSave = 1 is still 1
    // after a debug-mode sheet is accepted.
    if (m_pWorkspace) {
        options.loadLastMode = m_pWorkspace->m_bLoadLastMode;
        options.loadLastStrategy = m_pWorkspace->m_bLoadLastStrategy;
        options.promptForSave = m_pWorkspace->m_bPromptForSave;
        options.showTypeInfo = m_pWorkspace->m_bShowTypeInfo;
    }
    // Copied in both modes, since this page is always made.
    options.debuggerPerformance = m_pDebugger->m_nPerformance;
    options.debuggerAutocenter = m_pDebugger->m_bAutocenter;
    options.debuggerPromptForStartOrStop = m_pDebugger->m_bPromptForStartOrStop;
    // The same rule as for Workspace: no page, no change to its three fields.
    if (m_pAdvanced) {
        options.noScriptSearchWhenAdding = m_pAdvanced->m_bNoScriptSearchWhenAdding;
        options.noScriptSearchWhenRenaming = m_pAdvanced->m_bNoScriptSearchWhenRenaming;
        options.allowDeletingReferencedItems = m_pAdvanced->m_bAllowDeletingReferencedItems;
    }
}

// The options serve as both input and output. They fill the pages at the start and are written
// only on acceptance, so after a 2 the caller's values are exactly as before.
int RunApplicationOptionsSheet(NxApplicationOptions& options, bool debugMode) {
    NxApplicationOptionsSheet sheet(options, debugMode, NxDialogOwner());
    if (sheet.exec() != QDialog::Accepted)
        return 2;
    // The sheet and its pages are still alive here, as the sheet is a local that ends with the
    // function.
    sheet.Store(options);
    return 1;
}
