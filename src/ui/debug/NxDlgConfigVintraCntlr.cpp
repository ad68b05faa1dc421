/*
 * Edits the list of control engines and the choice of the active one, working on the record the
 * caller passes in. The record owns the engines; the dialog tracks the selection as a row number
 * and turns it into a borrowed pointer through Selected(). Each button handler changes the record
 * first, then refreshes the workspace tree where there is one, the list widget and the active
 * engine's text. Refilling the list drops the selection, so handlers that want one set it again
 * last.
 */
#include "ui/debug/NxDlgConfigVintraCntlr.h"

#include "core/Linkwire.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxStrategyTree.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/text/NxCodePage.h"
#include "ui/debug/NxDlgDownloadOptions.h"
#include "ui_NxDlgConfigVintraCntlr.h"

#include <cstdint>

namespace {

// A text of our own, after the reason an engine cannot be taken as it is.
constexpr const char* kEnterAnother = "\n\nEnter another one.";

void SetDefaultPortValues(NxVintraController& engine) {
    for (int port = 0; port < NxVintraController::kPortCount; ++port)
        engine.m_arrnPortValue3[static_cast<size_t>(port)] = NxVintraController::DefaultPortValue3(port);
}

} // namespace

NxDlgConfigVintraCntlr::NxDlgConfigVintraCntlr(QWidget* parent, NxControllerListEdit& edit,
                                               const NxVintraController* preselected)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigVintraCntlr>()), m_edit(edit) {
    // Only the name is kept, because the list is searched by name later; the pointer is not needed
    // after the constructor. The flag records that an engine was given, whatever its name.
    if (preselected) {
        m_bPreselected = true;
        m_strPreselectedName = preselected->GetName();
    }
    m_ui->setupUi(this);
    connect(m_ui->setActiveButton, &QPushButton::clicked, this, [this] { OnSetActive(); });
    connect(m_ui->addButton, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_ui->modifyButton, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_ui->downloadOptionsButton, &QPushButton::clicked, this, [this] { OnDownloadOptions(); });
    // Follows rows chosen by the user. FillList blocks this signal and sets m_nSelected itself.
    connect(m_ui->engineList, &QListWidget::currentRowChanged, this, [this](int row) {
        m_nSelected = row;
        UpdateButtons();
    });
    WireStandardButtons();
    RememberPlace(kPlaceName);
}

NxDlgConfigVintraCntlr::~NxDlgConfigVintraCntlr() = default;

QString NxDlgConfigVintraCntlr::DisplayText(const NxVintraController& engine) {
    const QString name = NxCodePage::ToQString(engine.GetName());
    if (engine.GetAddress().empty())
        return name;
    return "\\\\" + NxCodePage::ToQString(engine.GetAddress()) + "\\" + name;
}

void NxDlgConfigVintraCntlr::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    FillList();
    int select = -1;
    // A preselected name that is not in the list leaves nothing selected; the first engine is
    // chosen only when no preselection was given.
    if (m_bPreselected) {
        for (size_t i = 0; i < m_edit.m_pEngines->GetCount(); ++i)
            if (m_edit.m_pEngines->GetAt(i)->GetName() == m_strPreselectedName) {
                select = static_cast<int>(i);
                break;
            }
    } else if (m_edit.m_pEngines->GetCount() > 0) {
        select = 0;
    }
    SelectEntry(select);
    ShowActive();
}

void NxDlgConfigVintraCntlr::FillList() {
    // Clearing and filling would otherwise report row changes while the widget and the engine list
    // disagree.
    const QSignalBlocker quiet(m_ui->engineList);
    m_ui->engineList->clear();
    for (const NxVintraController* engine : m_edit.m_pEngines->Elements())
        m_ui->engineList->addItem(DisplayText(*engine));
    // No row is selected after a refill. A caller that needs the old row must save it before
    // calling.
    m_nSelected = -1;
    UpdateButtons();
}

void NxDlgConfigVintraCntlr::SelectEntry(int index) {
    m_ui->engineList->setCurrentRow(index);
    // Read back from the widget, so an index outside the list ends as -1 and disables the buttons.
    m_nSelected = m_ui->engineList->currentRow();
    UpdateButtons();
}

void NxDlgConfigVintraCntlr::UpdateButtons() {
    const bool selected = m_nSelected >= 0;
    for (QPushButton* button :
         {m_ui->setActiveButton, m_ui->deleteButton, m_ui->modifyButton, m_ui->downloadOptionsButton})
        button->setEnabled(selected);
    // Row 0 is where OnSetActive puts the active engine. With row 2 selected, the four buttons
    // above are enabled and this one is not.
    m_ui->portsButton->setEnabled(m_nSelected == 0);
}

void NxDlgConfigVintraCntlr::ShowActive() {
    m_ui->activeEngineText->setText(m_edit.m_pActive ? DisplayText(*m_edit.m_pActive) : QString());
}

void NxDlgConfigVintraCntlr::RebuildTree() {
    if (m_edit.m_pTree)
        m_edit.m_pTree->RebuildControllerFolder(*m_edit.m_pEngines);
}

// Answers a pointer the list still owns, or null without a valid selection. It must not be used
// once the engine has been taken out and destroyed.
NxVintraController* NxDlgConfigVintraCntlr::Selected() const {
    return m_nSelected >= 0 && static_cast<size_t>(m_nSelected) < m_edit.m_pEngines->GetCount()
               ? m_edit.m_pEngines->GetAt(static_cast<size_t>(m_nSelected))
               : nullptr;
}

void NxDlgConfigVintraCntlr::OnAdd() {
    m_edit.m_bModified = true;
    auto engine = std::make_unique<NxVintraController>();
    NxAppCore* app = NxGetAppCore();
    char definition[kLwDefinitionSize] = {};
    // When the editor is cancelled or fails, the new engine is still held by the local pointer and
    // is freed on return.
    if (!app || !app->GetLinkwire().LwEditEngineDefinition(definition, kLwDefinitionSize))
        return;
    char name[kLwNameSize] = {};
    char address[kLwAddressSize] = {};
    app->GetLinkwire().LwGetDefinitionName(name, definition);
    app->GetLinkwire().LwGetDefinitionAddress(address, definition);
    engine->SetName(name);
    engine->SetAddress(address);
    // An engine equal to one already listed is dropped without a message, leaving the list as it
    // was.
    for (const NxVintraController* existing : m_edit.m_pEngines->Elements())
        if (existing->IsEqualTo(*engine))
            return;
    // Taken before the move, which leaves the local pointer null while the object lives on in the
    // list.
    NxVintraController* added = engine.get();
    m_edit.m_pEngines->AddTail(std::move(engine));
    FillList();
    // Remembered now because the next step fills m_pActive, and the answer is needed again at the
    // end.
    const bool becameActive = m_edit.m_pActive == nullptr;
    if (becameActive) {
        m_edit.m_pActive = added;
        ShowActive();
    }
    RebuildTree();
    // The new engine is at the tail: added to two others it makes the count 3 and is selected as
    // row 2. This must follow FillList, which clears the selection.
    SelectEntry(static_cast<int>(m_edit.m_pEngines->GetCount()) - 1);
    SetDefaultPortValues(*added);
    if (becameActive)
        m_edit.m_bResetPortKinds = true;
}

// Changes the selected engine in place, so its position, its tree item and an active pointer to it
// stay valid. Without a selection or an application core, nothing happens.
void NxDlgConfigVintraCntlr::OnModify() {
    NxVintraController* engine = Selected();
    NxAppCore* app = NxGetAppCore();
    if (!engine || !app)
        return;
    m_edit.m_bModified = true;
    Linkwire& link = app->GetLinkwire();
    char definition[kLwDefinitionSize] = {};
    // An engine the library cannot take (an address from elsewhere, too long for it) is edited
    // all the same, after the reason: the editor starts from what the library takes.
    if (const NxLumenString problem = NxDebugDude::DefinitionProblem(engine->GetName(), engine->GetAddress());
        !problem.empty()) {
        NxMessageBox(problem + kEnterAnother, MB_OK | MB_ICONEXCLAMATION);
        link.LwMakeDefinition(definition, "", engine->GetName().c_str());
    } else {
        link.LwMakeDefinition(definition, engine->GetAddress().c_str(), engine->GetName().c_str());
    }
    if (!link.LwEditEngineDefinition(definition, kLwDefinitionSize))
        return;
    char name[kLwNameSize] = {};
    char address[kLwAddressSize] = {};
    link.LwGetDefinitionName(name, definition);
    link.LwGetDefinitionAddress(address, definition);
    // Must be compared before SetName overwrites the old name. A changed address alone leaves the
    // tree node's text as it is.
    const bool renamed = engine->GetName() != name;
    engine->SetName(name);
    engine->SetAddress(address);
    if (renamed && m_edit.m_pTree)
        m_edit.m_pTree->SetTreeNodeText(engine->GetTreeItem(), engine->GetName());
    // FillList resets m_nSelected to -1, so the row is saved here and selected again below.
    const int index = m_nSelected;
    FillList();
    if (engine == m_edit.m_pActive)
        ShowActive();
    SelectEntry(index);
    m_ui->okButton->setFocus();
}

// The order matters: the tree node goes while the engine can still name its item, and the active
// pointer is moved on before the engine is destroyed. No row is selected afterwards.
void NxDlgConfigVintraCntlr::OnDelete() {
    NxVintraController* engine = Selected();
    if (!engine)
        return;
    m_edit.m_bModified = true;
    if (m_edit.m_pTree)
        m_edit.m_pTree->DeleteTreeNode(engine->GetTreeItem());
    std::unique_ptr<NxVintraController> removed =
        m_edit.m_pEngines->TakeOwned(static_cast<size_t>(m_nSelected));
    // The engine has already left the list, so index 0 is the first one remaining. Deleting the
    // active A from A, B, C makes B active; deleting the last engine leaves none.
    if (removed.get() == m_edit.m_pActive)
        m_edit.m_pActive = m_edit.m_pEngines->GetCount() > 0 ? m_edit.m_pEngines->GetAt(0) : nullptr;
    removed.reset();
    FillList();
    ShowActive();
}

// Moves the selected engine to the front: with C selected, A, B, C becomes C, A, B. Only ownership
// passes through the list calls, the object stays where it is, so m_pActive remains valid.
void NxDlgConfigVintraCntlr::OnSetActive() {
    NxVintraController* engine = Selected();
    if (!engine)
        return;
    m_edit.m_bModified = true;
    m_edit.m_pActive = engine;
    // The active engine always heads the list.
    m_edit.m_pEngines->InsertOwned(0, m_edit.m_pEngines->TakeOwned(static_cast<size_t>(m_nSelected)));
    RebuildTree();
    FillList();
    ShowActive();
    SelectEntry(0);
}

// The options dialog works on the engine's own two file lists and sets changed when its OK stored
// something different, so the result of exec() is not needed.
bool NxDlgConfigVintraCntlr::RunDownloadOptions(NxVintraController& engine) {
    int changed = 0;
    NxDlgDownloadOptions options(engine.GetBeforeRunFiles(), engine.GetAfterRunFiles(), &changed, this);
    options.exec();
    return changed != 0;
}

void NxDlgConfigVintraCntlr::OnDownloadOptions() {
    NxVintraController* engine = Selected();
    if (!engine)
        return;
    // The mark makes the next entry into Debug mode ask whether to download again.
    if (RunDownloadOptions(*engine))
        engine->m_arrnPortValue4[NxVintraController::kMarkEntry] = 1;
}
