#pragma once
// The list of command definitions (actions, conditions, or plain definitions read from
// instruction extension files): reads command files and offers the commands a strategy may use.

#include "definitions/NxDefinitionList.h"
#include "definitions/NxInstructionDefinition.h"

#include <cstdint>
#include <memory>

template <class T> class NxInstructionList : public NxDefinitionList<T> {
public:
    // What ReadFile reads.
    enum Source { DefinitionFile = 0, ExtensionFile = 1, SubroutineFile = 2 };

    NxInstructionList() = default;
    ~NxInstructionList() override = default;

    // Reads a command file and appends its definitions: a command definition file (source 0,
    // with or without the requirement field) or an instruction extension file (source 1, no
    // requirement field; each definition remembers the file) or a subroutine file (source 2:
    // the one definition of its call). Definitions flagged with the drop bit are left out. 1 at
    // the end of the file; 0 when it does not open or a record is bad (the definitions read
    // before stay in the list), and for any other source.
    int ReadFile(const NxFileName& path, int hasRequirementField, int source) {
        if (source == SubroutineFile) {
            auto definition = std::make_unique<T>();
            int endFlag = 0;
            if (!definition->BuildFromSubroutine(path, endFlag))
                return 0;
            if (!endFlag && !definition->HasDropFlag())
                this->Add(std::move(definition));
            return 1;
        }
        if (source != DefinitionFile && source != ExtensionFile)
            return 0;
        NxTextFileReader file;
        if (!file.Open(path.ToNativePath()))
            return 0;
        return ReadRecords(file, hasRequirementField, source, path);
    }
    // A command definition file of the program's own folder by its native path: that folder may
    // hold letters the code page cannot.
    int ReadDefinitionFile(const QString& nativePath, int hasRequirementField) {
        NxTextFileReader file;
        if (!file.Open(nativePath))
            return 0;
        return ReadRecords(file, hasRequirementField, DefinitionFile, NxFileName());
    }

    // Offers, in list order, every command that a strategy with this controller option word
    // may use: in the combo box and the list box (each when given) with the definition as item
    // data. A command built from a subroutine file is offered only when the list of accepted
    // subroutine names holds its name. Returns how many were offered, boxes or not.
    uint16_t FillCommandLists(NxItemDataList* combo, NxItemDataList* listBox,
                              NxLumenObjectList<NxLumenObject>* subroutineNames, int32_t optionWord) {
        uint16_t offered = 0;
        for (size_t i = 0; i < this->GetCount(); ++i) {
            T* definition = this->GetAt(i);
            if (!IsOffered(*definition, subroutineNames, optionWord))
                continue;
            if (combo)
                combo->AddItem(definition->GetName(), definition);
            if (listBox)
                listBox->AddItem(definition->GetName(), definition);
            ++offered;
        }
        return offered;
    }

    // The same for the commands of one group in one list box; with showScriptNames the script
    // name stands for the command, and commands whose script name is shorter than two
    // characters are left out.
    uint16_t FillGroupList(NxItemDataList* listBox, int group, int showScriptNames,
                           NxLumenObjectList<NxLumenObject>* subroutineNames, int32_t optionWord) {
        uint16_t offered = 0;
        for (size_t i = 0; i < this->GetCount(); ++i) {
            T* definition = this->GetAt(i);
            if (definition->GetGroup() != static_cast<uint16_t>(group))
                continue;
            if (!IsOffered(*definition, subroutineNames, optionWord))
                continue;
            if (showScriptNames && definition->GetScriptName().size() < 2)
                continue;
            if (listBox)
                listBox->AddItem(showScriptNames ? definition->GetScriptName() : definition->GetName(),
                                 definition);
            ++offered;
        }
        return offered;
    }

private:
    // The records of an open definition or extension file; an extension's definitions remember
    // the file's path.
    int ReadRecords(NxTextFileReader& file, int hasRequirementField, int source, const NxFileName& path) {
        for (;;) {
            auto definition = std::make_unique<T>();
            int endFlag = 0;
            const int read = source == DefinitionFile
                                 ? definition->ReadDefinitionRecord(file, endFlag, hasRequirementField)
                                 : definition->ReadExtensionRecord(file, endFlag);
            if (!read)
                return 0;
            if (endFlag)
                return 1;
            if (source == ExtensionFile)
                definition->SetFileName(path);
            if (!definition->HasDropFlag())
                this->Add(std::move(definition));
        }
    }

    static bool IsOffered(T& definition, NxLumenObjectList<NxLumenObject>* subroutineNames,
                          int32_t optionWord) {
        if (definition.GetOrigin() == NxInstructionDefinition::FromSubroutineFile &&
            !(subroutineNames && subroutineNames->FindByName(definition.GetName())))
            return false;
        return definition.CheckRequirements(optionWord, nullptr) != 0;
    }
};
