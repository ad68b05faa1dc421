/*
 * Turns one strategy item into a watch row and hands it to the document of a watch window.
 * Initialization decides whether the item is a table and shows either index choices or portion
 * boxes; on OK, BuildEntry reads those choices into an entry, which is then appended or inserted.
 * The window combo carries document pointers as row data and is refilled after the user makes or
 * opens a window. A static shortcut adds a row without the dialog when exactly one watch window is
 * open.
 */
#include "ui/watch/NxDlgAddWatch.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "definitions/NxTypeMaskNames.h"
#include "items/NxLumenTable.h"
#include "platform/text/NxCodePage.h"
#include "strategy/watch/NxWatchItem.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui_NxDlgAddWatch.h"

#include <QLocale>

namespace words = NxTypeMaskWords;

using namespace NxWatchKinds;

namespace {

NxTypeMask AnyTable() {
    return NxTypeMask(0, 0, 0, words::kNumericTables | words::kStringTable | words::kPointerTable, 0);
}

} // namespace

NxDlgAddWatch::NxDlgAddWatch(const NxLumenItem& item, const NxLumenString& watchWindow, int insertIndex,
                             QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgAddWatch>()), m_pItem(item.Clone()),
      m_strWatchWindow(watchWindow), m_nInsertIndex(insertIndex) {
    m_ui->setupUi(this);
    // The order matters: the box at an index stands for the watch type at the same index, both for
    // its label and for its mask.
    m_arrPortionChecks = {m_ui->portionCheck1, m_ui->portionCheck2, m_ui->portionCheck3,
                          m_ui->portionCheck4, m_ui->portionCheck5, m_ui->portionCheck6,
                          m_ui->portionCheck7, m_ui->portionCheck8, m_ui->portionCheck9};
    connect(m_ui->selectAllButton, &QPushButton::clicked, this, &NxDlgAddWatch::OnSelectAll);
    connect(m_ui->clearButton, &QPushButton::clicked, this, &NxDlgAddWatch::OnClear);
    connect(m_ui->newButton, &QPushButton::clicked, this, &NxDlgAddWatch::OnNew);
    connect(m_ui->openButton, &QPushButton::clicked, this, &NxDlgAddWatch::OnOpen);
    WireStandardButtons();
}

NxDlgAddWatch::~NxDlgAddWatch() = default;

void NxDlgAddWatch::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_ui->nameEdit->setText(NxCodePage::ToQString(m_pItem->GetName()));
    // All boxes start checked and hidden, and only those with a watch type are shown again. With
    // three types, boxes 0 to 2 appear; the hidden ones stay checked but GetCheckedPortions never
    // reads them.
    for (QCheckBox* check : m_arrPortionChecks) {
        check->setChecked(true);
        check->hide();
    }
    m_ui->allRadio->setChecked(true);
    // This flag also picks the branch in BuildEntry. For a table m_arrWatchTypes stays empty,
    // since only the other branch fills it.
    m_bIsTable = m_pItem->GetTypeMask().Intersects(AnyTable());
    m_ui->lengthLabel->setVisible(m_bIsTable);
    m_ui->lengthEdit->setVisible(m_bIsTable);
    m_ui->indexPanel->setVisible(m_bIsTable);
    m_ui->portionPanel->setVisible(!m_bIsTable);
    if (m_bIsTable) {
        m_ui->watchGroup->setTitle(QStringLiteral("&Select Indexes To Watch:"));
        const auto* table = dynamic_cast<const NxLumenTable*>(m_pItem.get());
        m_ui->lengthEdit->setText(QString::number(table ? table->GetNumberOfElements() : 0));
        m_ui->selectAllButton->hide();
        m_ui->clearButton->hide();
    } else {
        m_ui->watchGroup->setTitle(QStringLiteral("&Select Portions To Watch:"));
        m_pItem->GetWatchTypes(m_arrWatchTypes);
        // Types beyond the number of boxes get no box and so cannot be chosen.
        const size_t shown = std::min(m_arrWatchTypes.size(), m_arrPortionChecks.size());
        for (size_t index = 0; index < shown; ++index) {
            m_arrPortionChecks[index]->setText(NxCodePage::ToQString(m_arrWatchTypes[index].m_strLabel));
            m_arrPortionChecks[index]->show();
        }
        // A digital point with a feature names its feature on its last box.
        if (shown > 0 && (m_pItem->GetTypeMask().GetWord(0) & words::kDigitalInputFeatures))
            m_arrPortionChecks[shown - 1]->setText(NxCodePage::ToQString(GetTypeName(m_pItem->GetTypeMask(), 0)));
        // With a single portion there is nothing to choose: its box is locked in the checked
        // state, so GetCheckedPortions answers 1.
        if (m_arrWatchTypes.size() == 1) {
            m_ui->selectAllButton->setEnabled(false);
            m_ui->clearButton->setEnabled(false);
            m_arrPortionChecks[0]->setChecked(true);
            m_arrPortionChecks[0]->setEnabled(false);
        }
    }
    FillWatchWindowList();
    // The window choice is locked only if a window with exactly this title is in the list.
    // Otherwise the first window stays selected and the user may change it.
    if (!m_strWatchWindow.empty()) {
        const int found = m_ui->watchWindowCombo->findText(NxCodePage::ToQString(m_strWatchWindow), Qt::MatchExactly);
        if (found >= 0) {
            m_ui->watchWindowCombo->setCurrentIndex(found);
            m_ui->watchWindowCombo->setEnabled(false);
            m_ui->newButton->setEnabled(false);
            m_ui->openButton->setEnabled(false);
            m_ui->windowGroup->setEnabled(false);
        }
    }
}

bool NxDlgAddWatch::AddToOnlyWatchWindow(const NxLumenItem& item, uint32_t portion) {
    NxLumenApp* app = NxGetApp();
    NxWatchTemplateSeam* watches = app ? app->GetWatchTemplate() : nullptr;
    // With exactly one window there is no doubt about the target, and front() needs a list that is
    // not empty.
    if (!watches || watches->GetDocuments().size() != 1)
        return false;
    auto* document = dynamic_cast<NxWatchDoc*>(watches->GetDocuments().front());
    if (!document)
        return false;
    auto entry = std::make_unique<NxWatchItem>();
    entry->m_Id = item.GetId();
    entry->m_TypeMask = item.GetTypeMask();
    entry->m_bIsLumenItem = 1;
    entry->m_uWatchMask = portion;
    entry->m_nTreeLevel = 0;
    entry->m_bLastAtThisLevel = 1;
    // A flat row: not expandable and scanned for its own value, the same pair of settings
    // BuildEntry gives a single portion.
    entry->m_nExpansionState = 0;
    entry->m_bHasValueToScan = 1;
    document->AddWatchItem(std::move(entry));
    return true;
}

void NxDlgAddWatch::FillWatchWindowList() {
    QComboBox& list = *m_ui->watchWindowCombo;
    list.clear();
    NxLumenApp* app = NxGetApp();
    NxWatchTemplateSeam* watches = app ? app->GetWatchTemplate() : nullptr;
    if (!watches)
        return;
    // The list is sorted by title.
    std::vector<std::pair<QString, NxDocument*>> entries;
    for (NxDocument* document : watches->GetDocuments())
        entries.emplace_back(NxCodePage::ToQString(document->GetTitle()), document);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    // The pointer is stored as void* made from NxDocument*, so a reader must cast back to
    // NxDocument* before going on to a derived class, as OnOK does.
    for (const auto& [title, document] : entries)
        list.addItem(title, QVariant::fromValue(static_cast<void*>(document)));
    // Each refill returns to the first title, or to none when the list is empty. A caller that
    // wants a certain window must select it afterwards.
    list.setCurrentIndex(list.count() > 0 ? 0 : -1);
}

void NxDlgAddWatch::SelectWindow(const QString& title) {
    // An unknown title leaves the current selection as it is.
    const int found = m_ui->watchWindowCombo->findText(title, Qt::MatchExactly);
    if (found >= 0)
        m_ui->watchWindowCombo->setCurrentIndex(found);
}

void NxDlgAddWatch::OnSelectAll() {
    for (QCheckBox* check : m_arrPortionChecks)
        check->setChecked(true);
}

// This cannot uncheck the locked box of an item with one portion, because OnInitDialog disables
// the button in that case.
void NxDlgAddWatch::OnClear() {
    for (QCheckBox* check : m_arrPortionChecks)
        check->setChecked(false);
}

void NxDlgAddWatch::OnNew() {
    NxLumenApp* app = NxGetApp();
    NxWatchTemplateSeam* watches = app ? app->GetWatchTemplate() : nullptr;
    NxDocument* document = watches ? watches->OpenDocumentFile(std::string()) : nullptr;
    // Without a new document the list, its selection and the focus stay as they were.
    if (!document)
        return;
    FillWatchWindowList();
    SelectWindow(NxCodePage::ToQString(document->GetTitle()));
    // The window is there: Enter now adds the entry instead of asking for another window.
    m_ui->okButton->setFocus();
}

void NxDlgAddWatch::OnOpen() {
    NxLumenApp* app = NxGetApp();
    const NxLumenString title = app ? app->OpenWatchWindows() : NxLumenString();
    // The list is rebuilt even when no title comes back; it then shows its first window.
    FillWatchWindowList();
    if (title.empty())
        return;
    SelectWindow(NxCodePage::ToQString(title));
    m_ui->okButton->setFocus();
}

// For example, checked portions with codes 1 and 4 give the mask 5 and the answer 2. The count is
// returned separately because a code may itself hold several bits.
int NxDlgAddWatch::GetCheckedPortions(uint32_t& mask) const {
    mask = 0;
    int checked = 0;
    const size_t count = std::min(m_arrWatchTypes.size(), m_arrPortionChecks.size());
    for (size_t index = 0; index < count; ++index) {
        if (!m_arrPortionChecks[index]->isChecked())
            continue;
        mask |= static_cast<uint32_t>(m_arrWatchTypes[index].m_nCode);
        ++checked;
    }
    return checked;
}

// The match is exact, so a mask combined from several portions gives an empty name unless one
// portion has just that code.
NxLumenString NxDlgAddWatch::GetPortionName(uint32_t mask) const {
    for (const NxWatchType& portion : m_arrWatchTypes)
        if (static_cast<uint32_t>(portion.m_nCode) == mask)
            return portion.m_strLabel;
    return {};
}

std::unique_ptr<NxWatchItem> NxDlgAddWatch::BuildEntry() {
    const NxTypeMask mask = m_pItem->GetTypeMask();
    const bool pointer = mask.Intersects(Pointer());
    const bool unit = mask.Intersects(IoUnit());
    auto entry = std::make_unique<NxWatchItem>();
    entry->m_TypeMask = mask;
    entry->m_Id = m_pItem->GetId();
    entry->m_nTreeLevel = 0;
    entry->m_bLastAtThisLevel = 1;
    entry->m_bIsLumenItem = 1;
    // A collapsed row has no value of its own to scan, so the two fields are set as opposites here
    // and wherever they change below. Tables start collapsed because their list of watch types is
    // empty.
    const bool collapsed = m_arrWatchTypes.size() != 1 || pointer || unit;
    entry->m_nExpansionState = collapsed ? 1 : 0;
    entry->m_bHasValueToScan = collapsed ? 0 : 1;
    if (m_bIsTable) {
        const auto* table = dynamic_cast<const NxLumenTable*>(m_pItem.get());
        const uint32_t count = table ? table->GetNumberOfElements() : 0;
        // Ten elements give last index 9. An empty table gives 0, since subtracting from an
        // unsigned zero would wrap to the largest value.
        const uint32_t last = count > 0 ? count - 1 : 0;
        uint32_t first = 0;
        uint32_t end = last;
        if (m_ui->allRadio->isChecked()) {
            first = 0;
            end = last;
        } else if (m_ui->singleRadio->isChecked()) {
            // A refused index ends the whole build with null, and OnOK then leaves the dialog open
            // for another try.
            if (!ValidateUnsignedEntry(&first, m_ui->singleIndexEdit, "Single Index ", 0, last))
                return nullptr;
            end = first;
        } else if (!m_ui->rangeRadio->isChecked()) {
            NxMessageBox(kNoRange, MB_OK);
            return nullptr;
        } else if (!ValidateUnsignedEntry(&first, m_ui->firstIndexEdit, "First Index ", 0, last) ||
                   !ValidateUnsignedEntry(&end, m_ui->lastIndexEdit, "Last Index ", 0, last)) {
            return nullptr;
        }
        entry->m_nTableFirstIndex = static_cast<int32_t>(first);
        entry->m_nTableLastIndex = static_cast<int32_t>(end);
        entry->m_nTableIndex = entry->m_nTableFirstIndex;
        // A range of one element, such as 4 to 4 or all of a table with one element, needs no
        // expanding and becomes a flat row with a value.
        if (first == end) {
            entry->m_nExpansionState = 0;
            entry->m_bHasValueToScan = 1;
        }
    } else {
        uint32_t portions = 0;
        const int checked = GetCheckedPortions(portions);
        entry->m_uWatchMask = portions;
        if (checked == 0) {
            NxMessageBox(kNoPortion, MB_OK);
            return nullptr;
        }
        // One checked portion can be shown in the row itself, unless it has the flag bit or the
        // item is a pointer; those stay collapsed.
        if (checked == 1 && !(portions & NxWatchGroup::kFlag) && !pointer) {
            entry->m_nExpansionState = 0;
            entry->m_bHasValueToScan = 1;
            // The portion is named only if the item has others it could be confused with. A label
            // "Value" becomes " : value"; only the letters A to Z are lowered, so other bytes of
            // the text stay unchanged.
            if (m_arrWatchTypes.size() > 1) {
                std::string attribute = " : " + GetPortionName(portions);
                for (char& c : attribute)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
                entry->m_strAttribute = attribute;
            }
        }
    }
    // Done last, because both branches above may have turned the collapsed row into a flat one,
    // which gets no glyph here.
    if (entry->m_nExpansionState == 1)
        entry->m_arrTreeGlyphs.push_back(NxWatchGlyph::kCollapsedTop);
    return entry;
}

void NxDlgAddWatch::OnOK() {
    // Tested before the entry is built, so that a user without a window is told so before any
    // message about indexes or portions.
    if (m_ui->watchWindowCombo->count() == 0) {
        NxMessageBox(kNoWindows, MB_OK);
        return;
    }
    std::unique_ptr<NxWatchItem> entry = BuildEntry();
    if (!entry)
        return;
    auto* document = dynamic_cast<NxWatchDoc*>(
        static_cast<NxDocument*>(m_ui->watchWindowCombo->currentData().value<void*>()));
    if (!document)
        return;
    // The document takes over ownership of the entry. The refusals above return without calling
    // done, so the dialog stays open with the user's choices.
    if (m_nInsertIndex < 0)
        document->AddWatchItem(std::move(entry));
    else
        document->InsertWatchItem(std::move(entry), m_nInsertIndex);
    done(QDialog::Accepted);
}
