// What a typed operand name means: an item of the list, a new literal, or a new item the user
// agrees to create through the item's own editor.

#include "application/NxLumenApp.h"
#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "core/NxHexText.h"
#include "core/NxNumericLiteral.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxLiteralStore.h"
#include "io/NxIoUnit.h"
#include "items/NxLumenVariable.h"
#include "items/NxStringLiteral.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "ui/blocks/NxDlgChooseType.h"
#include "ui/blocks/NxInstructionScroll.h"
#include "ui/blocks/NxOperandKinds.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxTypeMaskCombo.h"

#include <QComboBox>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

using namespace NxTypeMaskWords;
using namespace NxOperandKinds;

constexpr int kAskToAddString = 2000;
constexpr int kInvalidIntegerString = 2004;
constexpr int kNoCreatableTypeString = 2743;
constexpr int kNotCreatableInSubroutineString = 2744;
constexpr int kNoChartOnTheFlyString = 2745;
constexpr int kOnlineNoNewItemsString = 2844;
constexpr int kBadStringLiteralString = 61730;
// Longest name handed to an item's editor; CreateItemOnTheFly cuts longer text to this many
// characters.
constexpr size_t kTemplateNameLength = 50;

// Every kind an operand can name.
const NxTypeMask kAllValid(kDigitalPoints, kAllKindsWord1, kAllUnitsLow, kAllKindsWord3, kAllUnitsHigh);
// The kinds a subroutine may create on the fly: literals, numeric and string variables and
// tables, communication handles.
const NxTypeMask kSubroutineCreatable(0, 0, 0, kAllKindsWord3 & ~(kPointer | kPointerTable), 0);
const NxTypeMask kChartKind(0, kChart, 0, 0, 0);

// True as soon as one of the kinds is a literal, so a mixed set such as "integer literal or
// variable" counts. The online test uses it to decide whether anything could still be created.
bool HasLiteralKind(const NxTypeMask& kind) {
    return kind.Intersects(kAnyLiteralKind);
}

// Strips spaces and tabs only: "  -5\t" has its first kept character at 2 and its last at 3,
// giving the two characters "-5". Text made of blanks alone becomes empty.
NxLumenString Trimmed(const NxLumenString& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == NxLumenString::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsOnline() {
    NxLumenApp* app = NxGetApp();
    return app && app->GetMode() == NxAppCore::modeOnline;
}

enum class Answer { yes, no, cancel };

} // namespace

// The text itself marks the literal as a float: "5" becomes "5.0", while "1e3" and "2." stay as
// they are. CreateLiteral calls it only after the text has passed the float check.
NxLumenString NxInstructionScroll::FloatLiteralText(const NxLumenString& text) {
    if (text.find_first_of(".eE") != NxLumenString::npos)
        return text;
    return text + ".0";
}

// Trims the caller's text in place, and that trimmed form is what CreateLiteral then stores.
// Hexadecimal text is accepted by its form before the decimal check, which allows the whole
// int32_t range. The parsed value is dropped, since literals are kept as text.
int NxInstructionScroll::CheckIntegerLiteral(NxLumenString& text, QWidget* control) {
    text = Trimmed(text);
    if (IsHex32Text(text))
        return 1;
    int32_t value = 0;
    if (ValidateIntegerText(control, &value, text, nullptr, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()))
        return 1;
    ShowBalloonTextId(control, kInvalidIntegerString);
    return 0;
}

// Same order as the 32-bit check, with the 64-bit hexadecimal form and the whole int64_t range.
int NxInstructionScroll::CheckInteger64Literal(NxLumenString& text, QWidget* control) {
    text = Trimmed(text);
    if (IsHex64Text(text))
        return 1;
    int64_t value = 0;
    if (ValidateInt64Text(control, &value, text, nullptr, std::numeric_limits<int64_t>::min(),
                          std::numeric_limits<int64_t>::max()))
        return 1;
    ShowBalloonTextId(control, kInvalidIntegerString);
    return 0;
}

int NxInstructionScroll::CheckFloatLiteral(NxLumenString& text, QWidget* control) {
    // The single-precision bounds just inside the largest finite floats.
    static const float kLow = std::bit_cast<float>(0xFF7FFFFDu);
    // Two representable steps below the largest finite float, 0x7F7FFFFF; the lower bound is the
    // same magnitude with the sign bit set.
    static const float kHigh = std::bit_cast<float>(0x7F7FFFFDu);
    text = Trimmed(text);
    float value = 0;
    return ValidateFloatText(control, &value, text, nullptr, kLow, kHigh) ? 1 : 0;
}

// Resolves the text in order: an entry already in the list, then a literal, then a new item the
// user agrees to. The outcome is left in the row's selections, accepted and m_bLiteralInvalid,
// which BuildInstruction reads afterwards. A call made while another check is running returns
// before it touches any of them.
void NxInstructionScroll::OnNameKillFocus(int index) {
    if (m_bClosing || m_bChecking || index < 0 || index >= GetRowCount())
        return;
    Row& row = *m_Rows[static_cast<size_t>(index)];
    // The check may open windows that move the focus; it does not run again meanwhile.
    m_bChecking = 1;
    // Clears the flag on each of the many returns below; left set, it would turn every later name
    // check into a no-op.
    struct Done {
        int& flag;
        ~Done() { flag = 0; }
    } done{m_bChecking};
    m_bLiteralInvalid = 0;

    NxLumenString text;
    if (!ReadTextOf(*row.name, text)) {
        // The balloon says why; the row waits for another text.
        m_bLiteralInvalid = 1;
        row.accepted = 0;
        return;
    }
    // Equality matters: a row at "All Valid Types" that also accepts string literals is not a
    // string row, and its text is looked up as a name.
    const NxTypeMask kind = SelectedType(row);
    const bool stringKind = kind == kStringLiteralKind;
    if (text.empty() && !stringKind)
        return;

    // An entry of the list: a string literal only as the list's one text, any other kind by
    // name without regard to case.
    int found = -1;
    // A string must match exactly, case included, because it is a value. An empty first entry does
    // not count as a match, so an empty string goes on to CreateLiteral and gets stored.
    if (stringKind) {
        if (row.name->count() > 0 && !row.name->itemText(0).isEmpty() && EntryText(*row.name, 0) == text)
            found = 0;
    } else {
        for (int i = 0; i < row.name->count() && found < 0; ++i)
            if (NxCompareNoCase(EntryText(*row.name, i), text) == 0)
                found = i;
    }
    if (found >= 0) {
        // The text stays as typed: another capitalisation of the name is an edit of its own.
        SelectName(row, found);
        row.name->setEditText(NxCodePage::ToQString(text));
        row.accepted = 1;
        if (row.typeSel != 0)
            return;
        // "All Valid Types": the item's kind picks the type, and the list follows it.
        const NxTypeMask itemKind = row.nameEdit->TypeMasks()[static_cast<size_t>(found)];
        // The type masks run parallel to the name entries, so the entry's index finds its kind.
        int typeSel = 0;
        // Fewer than three type entries means "All Valid Types" and at most one real type, so
        // entry 1 is the answer without a search. If even that is missing, the bounds test below
        // leaves the selection alone.
        if (row.type->count() < 3) {
            typeSel = 1;
        } else {
            // Starts at 1 because entry 0 covers every kind of the operand and would always match
            // first.
            for (size_t i = 1; i < row.typeMasks.size(); ++i) {
                if (row.typeMasks[i].Intersects(itemKind)) {
                    typeSel = static_cast<int>(i);
                    break;
                }
            }
        }
        if (typeSel > 0 && typeSel < row.type->count())
            row.type->setCurrentIndex(typeSel); // refills the names and reselects the item
        return;
    }

    // Not in the list: a number can only be a literal, a name anything but a numeric literal.
    bool creatable = true;
    NxTypeMask candidates = kind;
    if (!stringKind) {
        // Only the first character decides: "7" and "-12" keep just the numeric literal kinds,
        // "Pump1" keeps everything but those.
        const bool number = !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-');
        candidates = And(candidates, number ? kNumericLiteralKinds : Xor(kAllValid, kNumericLiteralKinds));
    }
    if (IsSubroutineBlock()) {
        // If nothing is left after this cut, the message names the chosen type, or speaks in
        // general when the row is at "All Valid Types".
        candidates = And(candidates, kSubroutineCreatable);
        if (!candidates.IsNonEmpty()) {
            if (row.typeSel != 0)
                NxMessageBox(NxFormat(NxStrings::Get(kNotCreatableInSubroutineString).c_str(),
                                      GetTypeName(kind, 0).c_str()));
            else
                NxMessageBox(kNoCreatableTypeString);
            creatable = false;
        }
    }
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    const int typeCount = ListMatchingTypes(candidates, masks, names, m_nFeatureFlags);
    if (typeCount == 1 && candidates.Intersects(kChartKind)) {
        NxMessageBox(kNoChartOnTheFlyString);
        creatable = false;
    }
    // With one kind left the row moves to the type entry with exactly that mask, so the code below
    // finds a specific type and need not ask for one.
    if (typeCount == 1)
        for (size_t i = 1; i < row.typeMasks.size(); ++i)
            if (row.typeMasks[i] == candidates)
                SelectType(row, static_cast<int>(i));

    // "No" is the default, so a kind that cannot be created, or an item refused while online, ends
    // in the branch that clears the field.
    Answer answer = Answer::no;
    bool onlyLiterals = true;
    // A literal needs no consent, so a set made only of literal kinds skips the question. An empty
    // set also leaves the flag true; creatable then still bars CreateItemOnTheFly at the end.
    for (const NxTypeMask& mask : masks)
        onlyLiterals = onlyLiterals && IsLiteralKind(mask);
    if (onlyLiterals) {
        answer = Answer::yes;
    } else if (creatable) {
        // Literals can be made online, so the question is still asked when the set holds one.
        // Should the user then choose an item kind, the test after the type dialog stops it.
        if (IsOnline() && !HasLiteralKind(candidates)) {
            NxMessageBox(kOnlineNoNewItemsString);
        } else {
            const int reply = NxMessageBox(kAskToAddString, MB_YESNOCANCEL);
            answer = reply == IDYES ? Answer::yes : reply == IDCANCEL ? Answer::cancel : Answer::no;
        }
    }

    // Cancel keeps the typed text for correction, while No throws it away.
    if (answer == Answer::cancel) {
        row.name->setFocus();
        row.accepted = 0;
        return;
    }
    if (answer == Answer::no) {
        ClearName(row);
        row.name->setFocus();
        row.accepted = 0;
        return;
    }

    // Set before the creation is tried, so it means that the name was agreed to, not that the
    // literal proved valid; m_bLiteralInvalid carries that.
    row.accepted = 1;
    NxTypeMask chosen;
    bool proceed = true;
    // A specific type is taken as it stands. At "All Valid Types" several candidates are put to
    // the user, and otherwise the first real type entry is used.
    if (row.typeSel != 0) {
        chosen = SelectedType(row);
    } else if (typeCount > 1) {
        NxDlgChooseType chooser(candidates, this, m_nFeatureFlags);
        if (chooser.exec() != QDialog::Accepted) {
            row.name->setFocus();
            row.accepted = 0;
            return;
        }
        chosen = chooser.m_TypeMask;
        if (!IsLiteralKind(chosen) && IsOnline()) {
            NxMessageBox(kOnlineNoNewItemsString);
            chosen = NxTypeMask();
            proceed = false;
        }
        for (size_t i = 0; i < row.typeMasks.size(); ++i) {
            if (row.typeMasks[i] == chosen) {
                SelectType(row, static_cast<int>(i));
                break;
            }
        }
    } else if (row.typeMasks.size() > 1) {
        chosen = row.typeMasks[1];
        SelectType(row, 1);
    }
    if (!proceed)
        return;
    // Only item names are corrected, since a literal's characters are its value. The corrected
    // name has to be in the field before CreateItemOnTheFly, which reads the text from there
    // again.
    if (!IsLiteralKind(chosen)) {
        QString name = row.name->currentText();
        if (NxComboBox::MakeValidName(name))
            row.name->setEditText(name);
    }
    if (IsLiteralKind(chosen)) {
        CreateLiteral(chosen, index);
        return;
    }
    if (creatable && CreateItemOnTheFly(chosen, index))
        return;
    ClearName(row);
    row.name->setFocus();
}

// Validates, stores, then replaces the name list with the one literal. The checks change the local
// text, so the entry shows the trimmed form and, for floats, the added ".0". Until the text has
// passed, the list and the stored literals stay untouched.
int NxInstructionScroll::CreateLiteral(const NxTypeMask& kind, int index) {
    Row& row = *m_Rows[static_cast<size_t>(index)];
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    NxLumenString text;
    if (!ReadTextOf(*row.name, text)) {
        m_bLiteralInvalid = 1;
        return 0;
    }
    int valid = 1;
    if (kind == kInt32LiteralKind) {
        valid = CheckIntegerLiteral(text, row.name);
    } else if (kind == kInt64LiteralKind) {
        valid = CheckInteger64Literal(text, row.name);
    } else if (kind == kFloatLiteralKind) {
        valid = CheckFloatLiteral(text, row.name);
        if (valid)
            text = FloatLiteralText(text);
    }
    std::unique_ptr<NxLumenItem> literal;
    // A string is parsed from its escaped text, which can itself fail, while a numeric literal
    // simply carries its text as its name. The object is built even for a refused number, but the
    // test below returns before it is stored.
    if (kind == kStringLiteralKind) {
        auto stringLiteral = std::make_unique<NxStringLiteral>();
        if (!stringLiteral->SetFromEscapedText(text)) {
            ShowBalloonTextId(row.name, kBadStringLiteralString);
            valid = 0;
        }
        literal = std::move(stringLiteral);
    } else {
        literal = std::make_unique<NxNumericLiteral>();
        literal->SetName(text);
    }
    if (!valid) {
        row.name->setFocus();
        m_bLiteralInvalid = 1;
        return 0;
    }
    const int id = NxStoreLiteral(*literal, kind, ScopeKind(), ScopeId());

    // Clearing and adding entries makes the combo emit change signals; blocked, they cannot run
    // handlers while the entry, its id, mask and global flag are out of step.
    const QSignalBlocker blocker(row.name);
    row.name->clear();
    row.name->addItem(NxCodePage::ToQString(text));
    NxComboItemList(*row.name).SetItemData(0, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    // The masks and global flags are indexed by name entry, so both shrink to one element with the
    // list. A literal belongs to the block's own scope, hence the 0.
    row.nameEdit->TypeMasks().assign(1, kind);
    row.globals.assign(1, 0);
    SelectName(row, 0);
    return 1;
}

// Talks to the item's editor through the application's single on-the-fly slot: a template with the
// kind, the name and id -1 goes in, and an id other than -1 afterwards means that an item was
// created. Its name is then selected in this row and offered in the others.
int NxInstructionScroll::CreateItemOnTheFly(const NxTypeMask& kind, int index) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    Row& row = *m_Rows[static_cast<size_t>(index)];
    NxLumenString text;
    if (!ReadTextOf(*row.name, text))
        return 0;
    // The names of the row's type again (the typed text stays as the template's name).
    const int typeSel = row.typeSel;
    // Held at -1 only for the refill; the real selection must be back before the row is read
    // again, because SelectedType and BuildInstruction depend on it.
    row.typeSel = -1;
    OnTypeSelChange(index);
    row.typeSel = typeSel;

    auto pending = std::make_unique<NxLumenItem>();
    pending->SetTypeMask(kind);
    pending->SetName(text.substr(0, kTemplateNameLength));
    pending->SetId(-1);
    // Whatever the slot held is kept and put back after the editor closes, so an outer use of it
    // survives this one.
    std::unique_ptr<NxLumenItem> saved = app->ExchangeItemOnTheFly(std::move(pending));

    using namespace NxTypeMaskWords;
    const bool subroutine = IsSubroutineBlock();
    // The kind's bits choose the editor, and the first matching branch wins. A kind that fits
    // none, such as a chart, opens nothing, leaves the id at -1 and makes the method return 0.
    if ((kind.GetWord(0) & kDigitalPoints) || (kind.GetWord(1) & kAnalogInputOrOutput)) {
        NxIoUnit::OpenConfigurePointsDialog(-1);
    } else if (kind.GetWord(1) & kPidLoops) {
        NxPidLoop::ConfigureWithDialog(-1);
    } else if (kind.GetWord(1) & (kEventReactions | kEventReactionGroup)) {
        NxEventReaction::ShowConfigureDialog(-1);
    } else if ((kind.GetWord(2) & kAllUnitsLow) || (kind.GetWord(4) & kAllUnitsHigh)) {
        NxIoUnit unit(1, 0, 0, 0, 0.5f, 1, 1, 0, 2001);
        unit.ConfigureNewWithDialog();
    } else if (kind.GetWord(3) & kVariablesAndTables) {
        NxLumenVariable::AddNewWithDialog(kind, subroutine ? 3 : 0, ScopeId());
    }
    // Id and name are copied out before the next exchange, which takes the template out of the
    // slot.
    const int createdId = app->GetItemOnTheFly() ? app->GetItemOnTheFly()->GetId() : -1;
    const NxLumenString createdName =
        app->GetItemOnTheFly() ? app->GetItemOnTheFly()->GetName() : NxLumenString();
    app->ExchangeItemOnTheFly(std::move(saved));
    if (createdId == -1)
        return 0;

    // The new item is searched by the name it ended up with, as the user may have changed the
    // proposed one in the editor. If it is not in the list, the first entry is selected, and with
    // an empty list none.
    FillNames(row, kind);
    int found = 0;
    for (int i = 0; i < row.name->count(); ++i) {
        if (NxCompareNoCase(EntryText(*row.name, i), createdName) == 0) {
            found = i;
            break;
        }
    }
    row.name->setFocus();
    SelectName(row, row.name->count() > 0 ? found : -1);
    RefillRowsFor(kind, index);
    return 1;
}

// Keeps the other rows in step after an item was created, so that it can be chosen there too,
// without losing what they show.
void NxInstructionScroll::RefillRowsFor(const NxTypeMask& kind, int exceptRow) {
    for (int r = 0; r < GetRowCount(); ++r) {
        if (r == exceptRow)
            continue;
        Row& other = *m_Rows[static_cast<size_t>(r)];
        const NxTypeMask otherKind = SelectedType(other);
        // A row at "All Valid Types" is refilled when its kinds include the new one, a row at a
        // specific type only when its mask is exactly the same.
        if (!((other.typeSel == 0 && kind.Intersects(otherKind)) || otherKind == kind))
            continue;
        // Taken before FillNames, which empties the list. A row that had no text gets the first
        // entry; otherwise the first entry beginning with the old text is selected, without regard
        // to case.
        const QString remembered = other.name->currentText();
        FillNames(other, otherKind);
        int found = -1;
        if (remembered.isEmpty()) {
            found = other.name->count() > 0 ? 0 : -1;
        } else {
            for (int i = 0; i < other.name->count() && found < 0; ++i)
                if (other.name->itemText(i).startsWith(remembered, Qt::CaseInsensitive))
                    found = i;
        }
        SelectName(other, found);
        // Text that matches no entry goes back into the field unselected, so that row's own name
        // check can still resolve it.
        if (found < 0)
            other.name->setEditText(remembered);
    }
}
