/*
 * Edits the list of subroutine files a strategy includes, using the tree rows themselves as the
 * working copy. The constructor takes the strategy and the application mode once, OnInitDialog
 * fills the rows, and the button handlers then add, delete or rewrite rows. OnOK reads the paths
 * back through RowPaths and passes them on in one call, so leaving the dialog by any other way
 * drops the row changes. The reference counts are text for display and for the Remove button; they
 * are not handed over.
 */
#include "ui/blocks/NxDlgLumenExtensions.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "database/NxSubroutineFileDialogs.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedSubroutineFiles.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui_NxDlgLumenExtensions.h"

#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int kPlaceName = 710; // "Window position for Extensions dialog"
constexpr int kCaption = 2652;  // "Subroutine Files: %s"
constexpr int kFilter = 2601;   // the subroutine file filter
constexpr int kAddTitle = 2606; // "Select Subroutine File"
constexpr int kInvalidName = 751;
const char* const kChooseFolderTitle = "Choose a new location for %s";
const char* const kNameChanged = "You are only allowed to change the location of %s, not the name.";
enum Column { columnPath, columnRefCount };

NxLumenString TitleOf(const NxLumenString& path) {
    return NxFileName(path).GetFileName(false);
}

} // namespace

NxDlgLumenExtensions::NxDlgLumenExtensions(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgLumenExtensions>()) {
    // Without an application the strategy stays null and the mode counts as Configure; FillRows
    // and OnOK both test for the missing strategy.
    NxLumenApp* app = NxGetApp();
    m_pStrategy = app ? app->GetStrategyDoc() : nullptr;
    m_nMode = app ? app->GetMode() : NxAppCore::modeConfigure;
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace(NxStrings::Get(kPlaceName));
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgLumenExtensions::OnAdd);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &NxDlgLumenExtensions::OnRemove);
    connect(m_ui->changeFolderButton, &QPushButton::clicked, this, &NxDlgLumenExtensions::OnChangeFolder);
    connect(m_ui->fileList, &QTreeWidget::itemSelectionChanged, this,
            &NxDlgLumenExtensions::OnSelectionChanged);
    // A double click does the same as the Change Folder button. Disabling that button does not
    // stop it, which is why OnChangeFolder tests for Debug mode itself.
    connect(m_ui->fileList, &QTreeWidget::itemDoubleClicked, this, &NxDlgLumenExtensions::OnChangeFolder);
}

NxDlgLumenExtensions::~NxDlgLumenExtensions() = default;

void NxDlgLumenExtensions::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Asterisks in the title become blanks before the trimming, so that a blank left at either end
    // goes too: "Pump *" turns into "Pump  " and then into "Pump".
    std::string title = m_pStrategy ? m_pStrategy->GetTitle() : std::string();
    std::replace(title.begin(), title.end(), '*', ' ');
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    while (!title.empty() && title.front() == ' ')
        title.erase(title.begin());
    setWindowTitle(NxCodePage::ToQString(NxFormat(NxStrings::Get(kCaption).c_str(), title.c_str())));
    m_ui->fileList->setHeaderLabels({QStringLiteral("Subroutine Filename"), QStringLiteral("Ref Count")});
    m_ui->fileList->setColumnWidth(columnPath, 350);
    FillRows();
    UpdateButtons();
    // This has to come after UpdateButtons, which may switch buttons on. OnSelectionChanged does
    // nothing in Debug mode, so a later click on a row does not switch them on again.
    if (m_nMode == NxAppCore::modeDebug)
        for (QWidget* button : {m_ui->addButton, m_ui->removeButton, m_ui->changeFolderButton})
            button->setEnabled(false);
}

// The tree takes ownership of the new item. An empty count marks a row added in this session,
// whose calls have not been counted.
void NxDlgLumenExtensions::InsertRow(const NxLumenString& path, const QString& refCount) {
    m_ui->fileList->insertTopLevelItem(0, new QTreeWidgetItem({NxCodePage::ToQString(path), refCount}));
}

// Rebuilds all rows from the strategy, which discards any row changes made so far. With the files
// A, B and C the rows read C, B, A, and RowPaths returns them in that same order.
void NxDlgLumenExtensions::FillRows() {
    m_ui->fileList->clear();
    if (!m_pStrategy)
        return;
    CStrategyDoc::FileList& files = m_pStrategy->GetIncludedSubroutineFiles();
    for (size_t index = 0; index < files.GetCount(); ++index) {
        const NxLumenString& path = files.GetAt(index)->GetName();
        // The count comes from the first included subroutine whose file name equals the path,
        // ignoring case. A file that no subroutine names keeps 0, the value that lets
        // UpdateButtons enable Remove.
        int count = 0;
        for (size_t s = 0; s < m_pStrategy->GetIncludedSubroutines().GetCount(); ++s) {
            const NxSubroutineInfo& subroutine = *m_pStrategy->GetIncludedSubroutines().GetAt(s);
            if (NxEqualsNoCase(subroutine.GetFileName(), path)) {
                count = subroutine.GetReferenceCount();
                break;
            }
        }
        // Each row goes on top: the rows show the list from its end.
        InsertRow(path, QString::number(count));
    }
}

std::vector<NxFileName> NxDlgLumenExtensions::RowPaths() const {
    std::vector<NxFileName> paths;
    for (int row = 0; row < m_ui->fileList->topLevelItemCount(); ++row) {
        const std::optional<std::string> path =
            NxCodePage::FromQString(m_ui->fileList->topLevelItem(row)->text(columnPath));
        // A row whose text cannot be converted back from Unicode is left out of the result, so
        // there may be fewer paths than rows.
        if (path)
            paths.emplace_back(*path);
    }
    return paths;
}

// The row is looked up from the selection, not from the tree's current item, because OnRemove
// clears the selection separately. The result is -1 when nothing is selected, and callers must
// test for it before using topLevelItem.
int NxDlgLumenExtensions::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_ui->fileList->selectedItems();
    return selected.isEmpty() ? -1 : m_ui->fileList->indexOfTopLevelItem(selected.front());
}

void NxDlgLumenExtensions::OnSelectionChanged() {
    if (m_nMode != NxAppCore::modeDebug)
        UpdateButtons();
}

void NxDlgLumenExtensions::UpdateButtons() {
    const NxLumenApp* app = NxGetApp();
    // This asks for the application's present mode, not the one kept in m_nMode. In Online mode
    // the buttons stay as they are.
    if (app && app->GetMode() == NxAppCore::modeOnline)
        return;
    const int row = SelectedRow();
    if (row < 0) {
        m_ui->changeFolderButton->setEnabled(false);
        m_ui->removeButton->setEnabled(false);
        return;
    }
    m_ui->changeFolderButton->setEnabled(true);
    // A file still called stays; OK would refuse to remove it in any case.
    if (m_ui->fileList->topLevelItem(row)->text(columnRefCount) == QLatin1String("0"))
        m_ui->removeButton->setEnabled(true);
}

void NxDlgLumenExtensions::OnAdd() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = NxStrings::Get(kAddTitle);
    request.filter = NxStrings::Get(kFilter);
    request.defaultExtension = "isb";
    request.options = FileDialogRequest::allowMultiSelect | FileDialogRequest::hideReadOnly |
                      FileDialogRequest::overwritePrompt;
    // An empty choice adds nothing. Files are handled one by one, so a rejected name costs only
    // that file and the remaining ones are still added.
    for (const std::string& chosen : ChooseSubroutineFilesToOpen(*app, request)) {
        const NxFileName path(chosen);
        if (!IsValidItemName(path.GetFileName(false))) {
            NxMessageBox(kInvalidName, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // An open subroutine with unsaved changes is saved first: the strategy reads its file.
        if (NxEqualsNoCase(path.GetExtension(), ".isb")) {
            CSubroutineDoc* open = app->FindSubroutineDocByPath(path);
            if (open && open->IsModified())
                open->OnSaveDocument(NxFileName());
        }
        // The count stays blank because only FillRows looks up references, and it runs just once,
        // when the dialog opens.
        InsertRow(path, QString());
    }
    UpdateButtons();
}

void NxDlgLumenExtensions::OnRemove() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // takeTopLevelItem hands the item over to the caller, so it must be deleted here.
    delete m_ui->fileList->takeTopLevelItem(row);
    UpdateButtons();
    // The row above becomes the selected one: after removing row 3 it is row 2. Removing row 0
    // leaves nothing selected, and the selection change switches Remove and Change Folder off.
    m_ui->fileList->clearSelection();
    if (row > 0)
        m_ui->fileList->setCurrentItem(m_ui->fileList->topLevelItem(row - 1));
}

// Points the selected row at the same file in another folder. Only the path text changes; the
// reference count beside it stays.
void NxDlgLumenExtensions::OnChangeFolder() {
    NxLumenApp* app = NxGetApp();
    const int row = SelectedRow();
    if (!app || row < 0 || m_nMode == NxAppCore::modeDebug)
        return;
    QTreeWidgetItem* item = m_ui->fileList->topLevelItem(row);
    const NxFileName current(NxCodePage::FromQString(item->text(columnPath)).value_or(std::string()));
    const NxLumenString title = TitleOf(current);
    FileDialogRequest request;
    request.title = NxFormat(kChooseFolderTitle, title.c_str());
    request.filter = NxStrings::Get(kFilter);
    request.defaultExtension = "isb";
    request.fileName = title;
    request.initialFolder = current.GetFolder();
    request.options = FileDialogRequest::fileMustExist | FileDialogRequest::hideReadOnly |
                      FileDialogRequest::overwritePrompt;
    // Asks again until the chosen file has the same title as the present one or the user cancels.
    // With "C:\A\Mix.isb" in the row, choosing "D:\B\Mix.isb" is accepted, while "D:\B\Fill.isb"
    // shows the message and reopens the file dialog.
    for (;;) {
        const std::vector<std::string> chosen = ChooseSubroutineFilesToOpen(*app, request);
        // An empty list means that the user cancelled; this test also protects the calls to
        // front() below.
        if (chosen.empty())
            return;
        if (TitleOf(chosen.front()) != title) {
            NxMessageBox(NxFormat(kNameChanged, title.c_str()), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (chosen.front() != static_cast<const std::string&>(current))
            item->setText(columnPath, NxCodePage::ToQString(chosen.front()));
        return;
    }
}

void NxDlgLumenExtensions::OnOK() {
    // Built in Debug mode the dialog only shows.
    if (m_nMode == NxAppCore::modeDebug || !m_pStrategy) {
        reject();
        return;
    }
    // Counting the references again shows its progress: nothing is pressed meanwhile.
    for (QWidget* button : {m_ui->okButton, m_ui->cancelButton, m_ui->helpButton, m_ui->addButton,
                            m_ui->changeFolderButton, m_ui->removeButton})
        button->setEnabled(false);
    // The rows are read before the dialog closes. The buttons need no enabling afterwards because
    // the dialog ends right here.
    ApplyIncludedSubroutineFiles(*m_pStrategy, RowPaths());
    QDialog::accept();
}

// Returns 1 when the dialog was accepted and 2 for every other end, including the reject() that
// OnOK uses in Debug mode.
int QtIncludedFilesDialog::Run() {
    NxDlgLumenExtensions dialog(NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
