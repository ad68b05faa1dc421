#pragma once
// How the item update copies an edited item into the stored one in place: a table of rows,
// one per item class, each giving the kinds (type-mask bits) it serves and the class's own
// copy operation.
//
// The first type-mask word that is not zero decides which rows are tried, in the order word 3,
// then words 2 and 4 together, then word 1, then word 0; later words are never tried. Within
// that word the rows are tried in their order numbers; a row serves the edited item when the
// item's mask has any of the row's bits and both the stored and the edited item are of the
// row's class. The first row that serves copies; with none, nothing is copied.
//
// Each item class registers its row once, in its own source file, with its order number:
//     NX_REGISTER_ITEM_COPY(4, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0),
//     NxIntegerVariable);
// copies with NxIntegerVariable::operator=; a class that copies with another operation passes
// its own function to NxItemCopyTable::Registration.

#include "core/NxLumenItem.h"
#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"

#include <optional>

class NxItemCopyTable {
public:
    // True when both items are of the row's class (then the copy may run).
    using AcceptFunction = bool (*)(const NxLumenItem& stored, const NxLumenItem& edited);
    // Copies every field of the edited item into the stored one.
    using CopyFunction = void (*)(NxLumenItem& stored, const NxLumenItem& edited);

    struct Row {
        int order;       // the row's place in the table; rows with equal numbers keep registration order
        NxTypeMask bits; // the kinds the row serves; the words that hold them name the row's word
        AcceptFunction accepts;
        CopyFunction copy;
    };

    // Adds a row for as long as the object lives (a static object: for the program's run).
    class Registration {
    public:
        explicit Registration(const Row& row);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        int m_key;
    };

    // The row that copies the edited item into the stored one, or none.
    static std::optional<Row> FindRow(const NxLumenItem& stored, const NxLumenItem& edited);
    // Copies through the row that serves; 1 when copied, 0 when no row serves.
    static int CopyInPlace(NxLumenItem& stored, const NxLumenItem& edited);

    // The deciding word of a mask: 3, 2 (for words 2 and 4), 1 or 0; -1 when all words are 0.
    static int DecidingWord(const NxTypeMask& mask);
};

// The row functions of a class that copies with its own operator=.
template <class C> bool NxItemCopyAccepts(const NxLumenItem& stored, const NxLumenItem& edited) {
    return dynamic_cast<const C*>(&stored) && dynamic_cast<const C*>(&edited);
}
template <class C> void NxItemCopyByAssignment(NxLumenItem& stored, const NxLumenItem& edited) {
    static_cast<C&>(stored) = static_cast<const C&>(edited);
}

#define NX_ITEM_COPY_CONCAT2(a, b) a##b
#define NX_ITEM_COPY_CONCAT(a, b) NX_ITEM_COPY_CONCAT2(a, b)
#define NX_REGISTER_ITEM_COPY(order, bits, ClassName)                                                        \
    static const NxItemCopyTable::Registration NX_ITEM_COPY_CONCAT(nx_item_copy_row_, __LINE__)(             \
        NxItemCopyTable::Row{(order), (bits), &NxItemCopyAccepts<ClassName>,                                 \
                             &NxItemCopyByAssignment<ClassName>})
