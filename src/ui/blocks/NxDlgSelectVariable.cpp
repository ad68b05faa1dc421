/*
 * Lets the user pick an item by type and name and keeps the chosen name for the caller. Row n of
 * the type list belongs to m_TypeMasks[n] and row n of the name list to m_NameMasks[n], so each
 * list and its masks must be filled together. Selecting a type refills the names through
 * OnSelChangeType; leaving the name controls can in turn narrow the type through OnKillFocusName.
 * The edit fields search the lists while the user types, and signal blockers keep these updates
 * from setting each other off.
 */
#include "ui/blocks/NxDlgSelectVariable.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/CursorService.h"
#include "core/NxItemTypeArrays.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"
#include "ui/blocks/NxCommandScope.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui_NxDlgSelectVariable.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <numeric>

namespace words = NxTypeMaskWords;

namespace {

const NxTypeMask kPointerVariable(0, 0, 0, words::kPointer, 0);

// The first row beginning with the text (case ignored); -1 when none does.
int FirstRowBeginningWith(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text().startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

} // namespace

// Everything in the listed words is offered except numeric and string literals, which are masked
// out by the AND with their inverse.
NxTypeMask NxDlgSelectVariable::StrategyKinds() {
    NxTypeMask literals(0, 0, 0, (words::kNumericLiterals | words::kStringLiterals), 0);
    return NxTypeMask(words::kDigitalPoints, words::kAllKindsWord1, words::kAllUnitsLow,
                      words::kAllKindsWord3, words::kAllUnitsHigh) &
           literals.Invert();
}

// Narrower than the strategy's set: pointers are removed from the variables and tables, and the
// second word admits analog inputs and outputs only.
NxTypeMask NxDlgSelectVariable::SubroutineKinds() {
    return NxTypeMask(words::kDigitalPoints, words::kAnalogInputOrOutput, words::kAllUnitsLow,
                      (words::kVariablesAndTables & ~words::kPointer), words::kAllUnitsHigh);
}

NxDlgSelectVariable::NxDlgSelectVariable(QWidget* parent, NxDocument* document)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgSelectVariable>()),
      m_pDocument(document) {
    m_ui->setupUi(this);
    // The cast gives null for a document of another kind and for a null document; the scope
    // members then keep their initial values.
    if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document)) {
        m_nScopeKind = NxScopeSubroutine;
        m_nScopeId = subroutine->GetId();
    }
    WireStandardButtons();
    connect(m_ui->typeList, &QListWidget::currentRowChanged, this, &NxDlgSelectVariable::OnSelChangeType);
    // The name field follows the selected row, and row -1 empties it. OnNameTyped has to undo this
    // to keep what the user typed.
    connect(m_ui->nameList, &QListWidget::currentRowChanged, this, [this](int row) {
        m_nLastNameSel = row;
        const QSignalBlocker quiet(m_ui->nameEdit);
        m_ui->nameEdit->setText(row >= 0 ? m_ui->nameList->item(row)->text() : QString());
    });
    connect(m_ui->nameList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->typeEdit, &QLineEdit::textEdited, this, &NxDlgSelectVariable::OnTypeTyped);
    connect(m_ui->nameEdit, &QLineEdit::textEdited, this, &NxDlgSelectVariable::OnNameTyped);
    // Both name controls are watched, because moving the focus from one to the other does not
    // count as leaving the name.
    m_ui->nameList->installEventFilter(this);
    m_ui->nameEdit->installEventFilter(this);
}

NxDlgSelectVariable::~NxDlgSelectVariable() = default;

void NxDlgSelectVariable::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const NxWaitCursor wait;
    const NxCommandScope scope(m_pDocument);
    const NxTypeMask offered = m_nScopeKind == NxScopeSubroutine ? SubroutineKinds() : StrategyKinds();
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    ListMatchingTypes(offered, masks, names, scope.GetFeatureFlags());
    // The types sorted by their names, "All Valid Types" first whatever the names.
    std::vector<size_t> order(masks.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&names](size_t a, size_t b) { return NxCompareNoCase(names[a], names[b]) < 0; });
    // With the list's signals blocked, selecting row 0 does not run OnSelChangeType. The type
    // field, m_nLastTypeSel and the names are therefore set by hand below.
    const QSignalBlocker quiet(m_ui->typeList);
    m_TypeMasks = {offered};
    m_ui->typeList->addItem(QString::fromLatin1(kAllValidTypes));
    for (size_t i : order) {
        m_ui->typeList->addItem(NxCodePage::ToQString(names[i]));
        m_TypeMasks.push_back(masks[i]);
    }
    m_ui->typeList->setCurrentRow(0);
    m_ui->typeEdit->setText(m_ui->typeList->item(0)->text());
    m_nLastTypeSel = 0;
    FillNames(offered);
    // The name list is not blocked here, so selecting its first row also fills the name field.
    if (m_ui->nameList->count() > 0)
        m_ui->nameList->setCurrentRow(0);
}

void NxDlgSelectVariable::FillNames(const NxTypeMask& mask) {
    QListWidget& list = *m_ui->nameList;
    // Without the blocker, clearing the list would report row -1 and wipe the name field. Callers
    // select a row themselves once the names are in.
    const QSignalBlocker quiet(&list);
    list.clear();
    m_NameMasks.clear();
    m_nLastNameSel = -1;
    NxLumenApp* app = NxGetApp();
    // An empty mask or a missing application leaves both the names and their masks empty.
    if (!app || !mask.IsNonEmpty())
        return;
    NxListItemList box(list);
    NxItemTypeVectors arrays;
    app->GetDataDude().FillComboWithItems(mask, box, /*includePointers=*/0, &arrays, m_nScopeKind, m_nScopeId,
                                          /*scopeOnly=*/0, 0xFFFFFFFF, 0xFFFFFFFF);
    m_NameMasks = arrays.GetMasks();
}

void NxDlgSelectVariable::OnSelChangeType() {
    const int selection = m_ui->typeList->currentRow();
    if (selection == m_nLastTypeSel)
        return;
    // The text is taken before the refill, because selecting a new row overwrites the field.
    const QString typed = m_ui->nameEdit->text();
    m_nLastTypeSel = selection;
    // Without a selected type the names stay as they are (the masks have no row -1).
    if (selection < 0 || static_cast<size_t>(selection) >= m_TypeMasks.size())
        return;
    {
        const QSignalBlocker quiet(m_ui->typeEdit);
        m_ui->typeEdit->setText(m_ui->typeList->item(selection)->text());
    }
    FillNames(m_TypeMasks[static_cast<size_t>(selection)]);
    QListWidget& names = *m_ui->nameList;
    // No item has this type, so the typed text stays in the field for the next type chosen.
    if (names.count() == 0) {
        const QSignalBlocker quiet(m_ui->nameEdit);
        m_ui->nameEdit->setText(typed);
        return;
    }
    // Typing "pu" before changing the type finds "Pump 1" at its new row. Text that matches
    // nothing, or an empty field, gives -1 and so row 0.
    const int row = typed.isEmpty() ? -1 : FirstRowBeginningWith(names, typed);
    names.setCurrentRow(row >= 0 ? row : 0);
}

// Moves the type from "All Valid Types" to the one that fits the selected name. It does nothing
// when a specific type is already chosen or no name is selected.
void NxDlgSelectVariable::OnKillFocusName() {
    const int nameRow = m_ui->nameList->currentRow();
    if (nameRow < 0 || m_ui->typeList->currentRow() != 0 ||
        static_cast<size_t>(nameRow) >= m_NameMasks.size())
        return;
    const NxTypeMask& mask = m_NameMasks[static_cast<size_t>(nameRow)];
    QListWidget& types = *m_ui->typeList;
    int row = 0;
    // With a single real type besides the all-types row there is nothing to search, so row 1 is
    // taken directly.
    if (types.count() < 3) {
        row = 1;
    } else if (mask.Intersects(kPointerVariable)) {
        // Pointer variables are found by the name of their type, not by comparing masks; if that
        // type is not listed, the selection stays.
        row = FirstRowBeginningWith(types, NxCodePage::ToQString(GetTypeName(kPointerVariable, 0)));
        if (row < 0)
            return;
    } else {
        // The search starts at 1 because row 0 holds the whole offered mask and would match first.
        // If no type fits, row remains 0 and nothing changes.
        for (int candidate = 1; candidate < types.count(); ++candidate)
            if (m_TypeMasks[static_cast<size_t>(candidate)].Intersects(mask)) {
                row = candidate;
                break;
            }
    }
    // A row past the list (only the all-types row) selects nothing.
    types.setCurrentRow(row < types.count() ? row : -1);
}

bool NxDlgSelectVariable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == m_ui->nameList || watched == m_ui->nameEdit)) {
        // Qt has already moved the focus when this event arrives, so this is the control that
        // receives it, or null when none in the application does.
        QWidget* now = QApplication::focusWidget();
        if (now != m_ui->nameList && now != m_ui->nameEdit)
            OnKillFocusName();
    }
    return NxLumenDialog::eventFilter(watched, event);
}

void NxDlgSelectVariable::OnTypeTyped(const QString& text) {
    // Every row begins with an empty text, so clearing the field goes back to row 0. Text that
    // matches no type leaves the selection alone.
    const int row = FirstRowBeginningWith(*m_ui->typeList, text);
    if (row >= 0) {
        const QSignalBlocker quiet(m_ui->typeEdit);
        m_ui->typeList->setCurrentRow(row);
    }
}

void NxDlgSelectVariable::OnNameTyped(const QString& text) {
    const int row = text.isEmpty() ? -1 : FirstRowBeginningWith(*m_ui->nameList, text);
    const QSignalBlocker quiet(m_ui->nameEdit);
    // Selecting the row writes its full name into the field. The typed text is put back below, so
    // that typing "pu" selects "Pump 1" but still shows "pu".
    m_ui->nameList->setCurrentRow(row);
    if (row < 0)
        m_nLastNameSel = -1;
    m_ui->nameEdit->setText(text);
}

// The result is the full name of the selected row, not the typed text: "pu" with "Pump 1" selected
// returns "Pump 1". Without a selected row the name is empty, and the dialog still ends with OK.
void NxDlgSelectVariable::OnOK() {
    const int row = m_ui->nameList->currentRow();
    m_strSelectedName.clear();
    if (row >= 0) {
        if (std::optional<std::string> name = NxCodePage::FromQString(m_ui->nameList->item(row)->text()))
            m_strSelectedName = *name;
    }
    NxLumenDialog::OnOK();
}
