#pragma once
// What the Find and the Find and Replace windows share in choosing what to look for: the
// Global/Local choice, the type list with "All Valid Types" first, the names of a type in the
// window's scope, the chart list, the command lists and the Select Instruction dialog over them,
// and the Type choice and the Name list following each other; and the way to a hit's block.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "ui/blocks/NxBlockEditorAnnouncer.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class NxDocument;
class NxFlowchartDocument;
class NxInstructionDefinition;
class NxLumenGraphic;
class NxLumenItem;
class NxTypeMaskCombo;
class QAbstractButton;
class QComboBox;
class QWidget;

namespace NxFindCriteria {

// Every kind but the numeric and string literals.
NxTypeMask AllValidTypesMask();
// The type list of a window: "All Valid Types" then every type-mask definition that meets it
// and the feature flags.
void ListTypes(uint32_t featureFlags, std::vector<NxTypeMask>& masks, std::vector<NxLumenString>& names);

// The strategy document (scope kind 1) or the subroutine's document (2), or null.
NxDocument* ScopeDocument(int scopeKind, int scopeId);
uint32_t ScopeFeatureFlags(int scopeKind, int scopeId);

// The Global/Local choice as the window opens: a subroutine is searched whole (Local, and fixed);
// the strategy's charts start Global, with the chart list and its label disabled.
void SetUpScopeChoice(QAbstractButton& global, QAbstractButton& local, QWidget& charts, QWidget& chartLabel,
                      int scopeKind);

// The Type list's entries with "All Valid Types" chosen; item data: the entry's index.
void FillTypes(QComboBox& combo, const std::vector<NxLumenString>& names);
// The Type list on "All Valid Types" (the choice seen last) and the Name list with its names, so
// that any item of the scope is among them.
void ShowAllTypes(QComboBox& types, QComboBox& names, NxTypeMaskCombo& field, int& lastSelection,
                  const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& typeNames,
                  int scopeKind, int scopeId);
// Chooses the item's name in the Name list without a signal, else the list's first entry; true
// when the item's name is listed.
bool SelectItemName(QComboBox& names, const NxLumenItem* item);

// Refills the combo box (and its field's masks) with the items of the mask in the window's
// scope; item data: the item id.
void FillNames(QComboBox& combo, NxTypeMaskCombo& field, const NxTypeMask& mask, int scopeKind, int scopeId);
// After the Type choice moved: the names of the chosen type, keeping the typed name where the new
// list has it (else its first entry, or nothing). False (nothing done) when the choice is the one
// seen last (lastSelection, updated) or none.
bool RefillNames(QComboBox& types, QComboBox& names, NxTypeMaskCombo& field, int& lastSelection,
                 const std::vector<NxTypeMask>& masks, int scopeKind, int scopeId);
// The chosen name's own mask; empty without a choice.
NxTypeMask ChosenNameMask(const QComboBox& names, NxTypeMaskCombo& field);
// Moves the Type choice from "All Valid Types" to the chosen name's own type (TypeEntryForItem)
// without a signal; false when it stays.
bool MoveTypeToName(QComboBox& types, const QComboBox& names, NxTypeMaskCombo& field,
                    const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& typeNames);

// The strategy's charts (item data: the chart id), or the subroutine's title alone.
void FillCharts(QComboBox& combo, int scopeKind, int scopeId);
// The actions (or conditions) the scope may use; item data: the definition.
void FillCommands(QComboBox& combo, bool actions, int scopeKind, int scopeId);
const NxInstructionDefinition* SelectedCommand(const QComboBox& combo);
// The entry whose data is the definition; -1 when none.
int FindCommandEntry(const QComboBox& combo, const NxInstructionDefinition* definition);
// The Select Instruction dialog over the command list: the command chosen there becomes the
// list's choice (its first entry when the list lacks it). False when the user cancelled.
bool ChooseCommand(QWidget* parent, QComboBox& commands, bool actions, int scopeKind, int scopeId);

// The Type entry for a chosen item of the mask while the Type list stands on "All Valid Types":
// entry 1 with two entries or fewer; for a pointer the entry named as the pointer kind (-1
// without one); else the first entry from 1 on that meets the item's kinds (-1 without one).
int TypeEntryForItem(const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& names,
                     const NxTypeMask& itemMask);

// The mask a search uses: the Type entry's mask, or the chosen name's own mask for a pointer or
// a point kind.
NxTypeMask SearchMask(const NxTypeMask& typeMask, const NxTypeMask& nameMask);

// The selected entry's item data as an id (-1 without a selection).
int SelectedId(const QComboBox& combo);

// The document of a hit's chart, brought to the front (opened when it is not), or of the
// subroutine; null when there is none.
NxFlowchartDocument* OpenHitDocument(int scopeKind, int hitScopeId);
// A copy of the hit's block in the chart or subroutine with the id; null when it is gone.
std::unique_ptr<NxLumenGraphic> FindHitGraphic(int scopeKind, int ownerId, int blockId);

// Hands the block editors the announcer opens and closes to two members of a window for as long
// as it lives. The window's last member, so that it drops the connections before the window's
// other parts go; built in the window's constructor, where NxBlockEditor is a complete type.
class EditorHookup {
public:
    template <class Window>
    EditorHookup(Window* window, void (Window::*opening)(NxBlockEditor*),
                 void (Window::*closing)(NxBlockEditor*))
        : m_opening(QObject::connect(&NxBlockEditorAnnouncer::Get(), &NxBlockEditorAnnouncer::EditorOpening,
                                     window, opening)),
          m_closing(QObject::connect(&NxBlockEditorAnnouncer::Get(), &NxBlockEditorAnnouncer::EditorClosing,
                                     window, closing)) {}
    ~EditorHookup() {
        QObject::disconnect(m_opening);
        QObject::disconnect(m_closing);
    }
    EditorHookup(const EditorHookup&) = delete;
    EditorHookup& operator=(const EditorHookup&) = delete;

private:
    QMetaObject::Connection m_opening;
    QMetaObject::Connection m_closing;
};

} // namespace NxFindCriteria
