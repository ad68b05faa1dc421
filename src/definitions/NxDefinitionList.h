#pragma once
// The owning list of one kind of definition read from the definition files. It is never
// sorted: it keeps load order, and every lookup returns the first match from the head. The
// application holds one per kind for the whole run.

#include "core/NxFileName.h"
#include "core/NxItemDataList.h"
#include "core/NxLumenObjectList.h"
#include "platform/text/NxTextFileReader.h"

#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

template <class T> class NxDefinitionList : public NxLumenObjectList<T> {
public:
    // The file whose header also lists the I/O unit type columns.
    static constexpr const char* UnitTypeFileName = "boards.zel.def";
    // Longest column name of that header.
    static constexpr int MaxColumnNameLength = 79;

    NxDefinitionList() : NxLumenObjectList<T>(NxLumenObjectList<T>::unsorted) {}
    ~NxDefinitionList() override = default;

    // Reads a counted definition file and appends its records: the check word (when the file
    // has one), the column header of the I/O unit type file, the record count, then the
    // records, each read by its own class. Records flagged with the drop bit are left out. 1
    // when every record was read; 0 when the file does not open, a count cannot be read or a
    // record is refused (the records read before it stay in the list).
    int ReadFile(const NxFileName& path, int hasCheckWord) {
        return ReadFile(path.ToNativePath(), hasCheckWord);
    }
    // The same by the native path: the program's own files, whose folder may hold letters the
    // code page cannot.
    int ReadFile(const QString& nativePath, int hasCheckWord) {
        NxTextFileReader file;
        if (!file.Open(nativePath))
            return 0;
        if (hasCheckWord) {
            uint32_t checkWord = 0;
            file.ScanHex(checkWord); // verified separately, after the records
            file.SkipWhitespace();
        }
        if (QFileInfo(nativePath).fileName() == QLatin1String(UnitTypeFileName) && !SkipColumnHeader(file))
            return 0;
        int32_t count = 0;
        if (!file.ScanInt(count))
            return 0;
        file.SkipWhitespace();
        for (int32_t i = 0; i < count; ++i) {
            auto definition = std::make_unique<T>();
            if (!definition->ReadRecord(file))
                return 0;
            if (!definition->HasDropFlag())
                this->Add(std::move(definition));
        }
        return 1;
    }

    // Adds to the box every definition whose flags word is 0 or shares a bit with the filter
    // (a filter of 0 offers only the unflagged ones), with the definition as item data.
    // Returns how many were added.
    uint16_t FillComboByFlags(NxItemDataList& combo, uint32_t filter) {
        return FillComboWhere(combo, [filter](const T& definition) {
            const uint32_t flags = definition.GetFlags();
            return flags == 0 || (flags & filter) != 0;
        });
    }

    // For the digital feature lists: adds every feature whose point types (word 0 of its mask)
    // share a bit with the set, and with the flag also those that name no point type.
    uint16_t FillComboForPointTypes(NxItemDataList& combo, uint32_t pointTypes, int offerUntyped) {
        return FillComboWhere(combo, [pointTypes, offerUntyped](const T& definition) {
            const uint32_t types = definition.GetTypeMask().GetWord(0);
            return (offerUntyped && types == 0) || (types & pointTypes) != 0;
        });
    }

    // For the module lists: adds every module type whose unit kinds (GetUnitKinds), read as a
    // 64-bit value (word 4 the high half, word 2 the low half), share a bit with the unit feature
    // mask. Returns how many were added.
    uint16_t AddUnitKindMatchesToCombo(NxItemDataList& combo, uint64_t unitFeatureMask) {
        return FillComboWhere(combo, [unitFeatureMask](const T& definition) {
            const NxTypeMask kinds = definition.GetUnitKinds();
            return ((uint64_t{kinds.GetWord(4)} << 32 | kinds.GetWord(2)) & unitFeatureMask) != 0;
        });
    }

protected:
    // Adds to the box, in list order, every definition that passes the test, by name with the
    // definition as item data. Returns how many were added.
    template <class Test> uint16_t FillComboWhere(NxItemDataList& combo, Test passes) {
        uint16_t added = 0;
        for (size_t i = 0; i < this->GetCount(); ++i) {
            T* definition = this->GetAt(i);
            if (!passes(*definition))
                continue;
            combo.AddItem(definition->GetName(), definition);
            ++added;
        }
        return added;
    }

private:
    // The column names themselves are read by the application before the records; here they
    // are only passed over.
    static bool SkipColumnHeader(NxTextFileReader& file) {
        int32_t columns = 0;
        if (!file.ScanInt(columns))
            return false;
        file.SkipWhitespace();
        std::string word;
        for (int32_t i = 0; i < columns; ++i) {
            if (!file.ScanWord(word, MaxColumnNameLength + 1))
                break; // the file ends: the record count below fails
            if (word.size() > static_cast<size_t>(MaxColumnNameLength))
                return false;
            file.SkipWhitespace();
        }
        file.SkipWhitespace();
        return true;
    }
};
