#pragma once
// A working copy of an owning list that a dialog edits in place: the list with its element
// walk, insertion and removal open to the dialog. Elements taken from it keep their identity
// when they are handed to another list.

#include <cstddef>
#include <memory>

template <class List> class NxEditableList : public List {
public:
    using List::Elements;
    using List::InsertOwned;
    using List::TakeOwned;

    // A copy of every element of the list, in its order.
    template <class Source> static std::unique_ptr<NxEditableList> CopyOf(const Source& source) {
        auto copy = std::make_unique<NxEditableList>();
        for (size_t index = 0; index < source.GetCount(); ++index)
            copy->AddTail(NxCloneElement(*source.GetAt(index)));
        return copy;
    }
};
