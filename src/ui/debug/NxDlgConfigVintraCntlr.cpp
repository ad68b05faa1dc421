#include "ui/debug/NxDlgConfigVintraCntlr.h"

#include "application/NxLumenApp.h"
#include "core/Linkwire.h"
#include "database/NxStrategyTree.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxFindControl.h"
#include "ui/debug/NxDlgDownloadOptions.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace {

constexpr int kSetActiveId = 5153;
constexpr int kAddId = 5157;
constexpr int kDeleteId = 5158;
constexpr int kModifyId = 5159;
constexpr int kOptionsId = 5160;
constexpr int kPortsId = 5161;

QPushButton* Button(QWidget* parent, int id, const char* objectName, const char* text) {
    auto* button = new QPushButton(text, parent);
    button->setProperty(kControlIdProperty, id);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

NxTreeHandle TreeHandleOf(const NxVintraController& engine) {
    return reinterpret_cast<NxTreeHandle>(static_cast<uintptr_t>(engine.GetTreeItem()));
}

void SetDefaultPortValues(NxVintraController& engine) {
    for (int port = 0; port < NxVintraController::kPortCount; ++port)
        engine.m_arrnPortValue3[static_cast<size_t>(port)] = NxVintraController::DefaultPortValue3(port);
}

} // namespace

NxDlgConfigVintraCntlr::NxDlgConfigVintraCntlr(QWidget* parent, const NxVintraController* preselected)
    : NxLumenDialog(kTemplateId, parent), m_pList(std::make_unique<WorkingList>()) {
    if (preselected) {
        m_bPreselected = true;
        m_strPreselectedName = preselected->GetName();
    }
    // The working list: a copy of the document's, with the entry equal to its active engine.
    if (CStrategyDoc* document = Document()) {
        const NxVintraController* active = document->GetActiveController();
        const NxControllerList& engines = *document->GetControllerList();
        for (size_t index = 0; index < engines.GetCount(); ++index) {
            m_pList->AddTail(engines.GetAt(index)->Clone());
            if (active && !m_pActive && m_pList->GetTail()->IsEqualTo(*active))
                m_pActive = m_pList->GetTail();
        }
    }

    setWindowTitle("Configure Control Engines");
    auto* grid = new QGridLayout;
    auto* activeLabel = new QLabel("Acti&ve Engine:", this);
    activeLabel->setObjectName("activeLabel");
    m_pActiveText = new QLineEdit(this);
    m_pActiveText->setObjectName("activeEngineText");
    m_pActiveText->setProperty(kControlIdProperty, 5151);
    m_pActiveText->setReadOnly(true);
    activeLabel->setBuddy(m_pActiveText);
    auto* listLabel = new QLabel("Engines Associated with Strategy:", this);
    listLabel->setObjectName("enginesLabel");
    m_pEngines = new QListWidget(this);
    m_pEngines->setObjectName("engineList");
    m_pEngines->setProperty(kControlIdProperty, 5152);
    m_pEngines->setMinimumSize(260, 140);
    grid->addWidget(activeLabel, 0, 0);
    grid->addWidget(m_pActiveText, 0, 1, 1, 2);
    grid->addWidget(listLabel, 1, 0, 1, 2);
    grid->addWidget(m_pEngines, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    auto* side = new QVBoxLayout;
    QPushButton* setActive = Button(this, kSetActiveId, "setActiveButton", "&Set Active");
    QPushButton* add = Button(this, kAddId, "addButton", "&Add...");
    QPushButton* modify = Button(this, kModifyId, "modifyButton", "&Modify...");
    QPushButton* remove = Button(this, kDeleteId, "deleteButton", "&Delete");
    QPushButton* options = Button(this, kOptionsId, "downloadOptionsButton", "Download &Options...");
    QPushButton* ports = Button(this, kPortsId, "portsButton", "Set Up Controller &Ports...");
    for (QPushButton* button : {setActive, add, modify, remove, options, ports})
        side->addWidget(button);
    side->addStretch(1);
    ports->hide();
    ports->setEnabled(false);
    grid->addLayout(side, 2, 2);
    connect(setActive, &QPushButton::clicked, this, [this] { OnSetActive(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(modify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(options, &QPushButton::clicked, this, [this] { OnDownloadOptions(); });
    connect(m_pEngines, &QListWidget::currentRowChanged, this, [this](int row) {
        m_nSelected = row;
        UpdateButtons();
    });

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName("buttons");
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    ok->setText("OK");
    cancel->setText("Cancel");
    help->setText("&Help");
    ok->setProperty(kControlIdProperty, 1);
    ok->setObjectName("okButton");
    cancel->setProperty(kControlIdProperty, 2);
    cancel->setObjectName("cancelButton");
    help->setProperty(kControlIdProperty, 57670);
    help->setObjectName("helpButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(buttons);
}

NxDlgConfigVintraCntlr::~NxDlgConfigVintraCntlr() = default;

CStrategyDoc* NxDlgConfigVintraCntlr::Document() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetStrategyDoc() : nullptr;
}

QString NxDlgConfigVintraCntlr::DisplayText(const NxVintraController& engine) {
    const QString name = QString::fromStdString(engine.GetName());
    if (engine.GetAddress().empty())
        return name;
    return "\\\\" + QString::fromStdString(engine.GetAddress()) + "\\" + name;
}

int NxDlgConfigVintraCntlr::GetControlHelpId(int controlId) const {
    switch (controlId) {
    case 5151:
        return 25002;
    case 5152:
        return 25003;
    case kSetActiveId:
        return 25004;
    case kAddId:
        return 25005;
    case kDeleteId:
        return 25006;
    case kModifyId:
        return 25007;
    case kOptionsId:
        return 25008;
    default:
        return 0;
    }
}

void NxDlgConfigVintraCntlr::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    RestoreWindowPosition(kPlaceName, false);
    FillList();
    int select = -1;
    if (m_bPreselected) {
        for (size_t i = 0; i < m_pList->GetCount(); ++i)
            if (m_pList->GetAt(i)->GetName() == m_strPreselectedName) {
                select = static_cast<int>(i);
                break;
            }
    } else if (m_pList->GetCount() > 0) {
        select = 0;
    }
    SelectEntry(select);
    ShowActive();
}

void NxDlgConfigVintraCntlr::OnDestroy() {
    SaveWindowPosition(kPlaceName);
}

void NxDlgConfigVintraCntlr::FillList() {
    const QSignalBlocker quiet(m_pEngines);
    m_pEngines->clear();
    for (const NxVintraController* engine : m_pList->Elements())
        m_pEngines->addItem(DisplayText(*engine));
    m_nSelected = -1;
    UpdateButtons();
}

void NxDlgConfigVintraCntlr::SelectEntry(int index) {
    m_pEngines->setCurrentRow(index);
    m_nSelected = m_pEngines->currentRow();
    UpdateButtons();
}

void NxDlgConfigVintraCntlr::UpdateButtons() {
    const bool selected = m_nSelected >= 0;
    for (int id : {kSetActiveId, kDeleteId, kModifyId, kOptionsId})
        FindControl(this, id)->setEnabled(selected);
    FindControl(this, kPortsId)->setEnabled(m_nSelected == 0);
}

void NxDlgConfigVintraCntlr::ShowActive() {
    m_pActiveText->setText(m_pActive ? DisplayText(*m_pActive) : QString());
}

void NxDlgConfigVintraCntlr::RebuildTree(NxControllerList& list) {
    if (CStrategyDoc* document = Document())
        if (NxStrategyTree* tree = document->GetStrategyTree())
            tree->RebuildControllerFolder(list);
}

NxVintraController* NxDlgConfigVintraCntlr::Selected() const {
    return m_nSelected >= 0 && static_cast<size_t>(m_nSelected) < m_pList->GetCount()
               ? m_pList->GetAt(static_cast<size_t>(m_nSelected))
               : nullptr;
}

void NxDlgConfigVintraCntlr::OnAdd() {
    CStrategyDoc* document = Document();
    if (document)
        document->SetModifiedFlag(1);
    auto engine = std::make_unique<NxVintraController>();
    NxAppCore* app = NxGetAppCore();
    char definition[kLwDefinitionSize] = {};
    if (!app || !app->GetLinkwire().LwEditEngineDefinition(definition, kLwDefinitionSize))
        return;
    char name[kLwNameSize] = {};
    char address[kLwAddressSize] = {};
    app->GetLinkwire().LwGetDefinitionName(name, definition);
    app->GetLinkwire().LwGetDefinitionAddress(address, definition);
    engine->SetName(name);
    engine->SetAddress(address);
    for (const NxVintraController* existing : m_pList->Elements())
        if (existing->IsEqualTo(*engine))
            return;
    NxVintraController* added = engine.get();
    m_pList->AddTail(std::move(engine));
    FillList();
    const bool becameActive = m_pActive == nullptr;
    if (becameActive) {
        m_pActive = added;
        ShowActive();
    }
    RebuildTree(*m_pList);
    SelectEntry(static_cast<int>(m_pList->GetCount()) - 1);
    SetDefaultPortValues(*added);
    if (becameActive && document)
        document->ResetPortKinds();
}

void NxDlgConfigVintraCntlr::OnModify() {
    NxVintraController* engine = Selected();
    NxAppCore* app = NxGetAppCore();
    if (!engine || !app)
        return;
    if (CStrategyDoc* document = Document())
        document->SetModifiedFlag(1);
    if (engine->GetAddress().size() >= static_cast<size_t>(kLwAddressSize + 1) ||
        engine->GetName().size() >= static_cast<size_t>(kLwNameSize + 1))
        return;
    Linkwire& link = app->GetLinkwire();
    char definition[kLwDefinitionSize] = {};
    link.LwMakeDefinition(definition, engine->GetAddress().c_str(), engine->GetName().c_str());
    if (!link.LwEditEngineDefinition(definition, kLwDefinitionSize))
        return;
    char name[kLwNameSize] = {};
    char address[kLwAddressSize] = {};
    link.LwGetDefinitionName(name, definition);
    link.LwGetDefinitionAddress(address, definition);
    const bool renamed = engine->GetName() != name;
    engine->SetName(name);
    engine->SetAddress(address);
    if (renamed)
        if (CStrategyDoc* document = Document())
            if (NxStrategyTree* tree = document->GetStrategyTree())
                tree->SetTreeNodeText(TreeHandleOf(*engine), engine->GetName());
    const int index = m_nSelected;
    FillList();
    if (engine == m_pActive)
        ShowActive();
    SelectEntry(index);
    FindControl(this, 1)->setFocus();
}

void NxDlgConfigVintraCntlr::OnDelete() {
    NxVintraController* engine = Selected();
    if (!engine)
        return;
    CStrategyDoc* document = Document();
    if (document) {
        document->SetModifiedFlag(1);
        if (NxStrategyTree* tree = document->GetStrategyTree())
            tree->DeleteTreeNode(TreeHandleOf(*engine));
    }
    std::unique_ptr<NxVintraController> removed = m_pList->TakeOwned(static_cast<size_t>(m_nSelected));
    if (removed.get() == m_pActive)
        m_pActive = m_pList->GetCount() > 0 ? m_pList->GetAt(0) : nullptr;
    removed.reset();
    FillList();
    ShowActive();
}

void NxDlgConfigVintraCntlr::OnSetActive() {
    NxVintraController* engine = Selected();
    if (!engine)
        return;
    if (CStrategyDoc* document = Document())
        document->SetModifiedFlag(1);
    m_pActive = engine;
    // The active engine always heads the list.
    m_pList->InsertOwned(0, m_pList->TakeOwned(static_cast<size_t>(m_nSelected)));
    RebuildTree(*m_pList);
    FillList();
    ShowActive();
    SelectEntry(0);
}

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

void NxDlgConfigVintraCntlr::OnOK() {
    if (CStrategyDoc* document = Document()) {
        document->SetModifiedFlag(1);
        NxControllerList& engines = *document->GetControllerList();
        document->SetActiveController(nullptr);
        engines.DeleteAll();
        while (m_pList->GetCount() > 0)
            engines.AddTail(m_pList->TakeOwned(0));
        document->SetActiveController(m_pActive);
        RebuildTree(engines);
        document->ResetPortKinds();
    }
    m_pActive = nullptr;
    NxLumenDialog::OnOK();
}

void NxDlgConfigVintraCntlr::reject() {
    m_pList->DeleteAll();
    m_pActive = nullptr;
    if (CStrategyDoc* document = Document())
        RebuildTree(*document->GetControllerList());
    NxLumenDialog::reject();
}
