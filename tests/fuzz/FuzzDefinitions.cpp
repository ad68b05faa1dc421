// The definition files: any bytes read as each file of the start-up load, by the reader of that
// file, and as the JSON files of the module families. Every reader accepts or refuses the
// file; none fails otherwise.

#include "FuzzSupport.h"

#include "core/NxChannelDescription.h"
#include "core/NxFileName.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventReactionDefinitionFiles.h"
#include "definitions/VerifyCheckWord.h"

#include <QDir>

namespace {

NxFileName Path(const QString& path) {
    return NxFileName(path.toStdString());
}

// The channel types of the shipped dictionary, which the module readers look their channels up in.
const NxChannelDescriptionList& ShippedChannelTypes() {
    static const NxChannelDescriptionList types = [] {
        NxChannelDescriptionList read;
        ReadChannelDescriptions(QStringLiteral(ZEL_DEF_DIR "/channel-type-dictionary.json"), read);
        return read;
    }();
    return types;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NxLumenApp& app = fuzz::App();
    const std::string_view bytes = fuzz::Bytes(data, size);
    NxDefinitionLists lists;
    const NxChannelDescriptionList& types = ShippedChannelTypes();
    using Actions = NxInstructionList<NxActionDefinition>;
    using Conditions = NxInstructionList<NxConditionDefinition>;
    const int digital = NxDefinitionLists::DigitalUnitPair;
    const int analog = NxDefinitionLists::AnalogUnitPair;

    const NxFileName boards = Path(fuzz::WriteScratchFile("boards.zel.def", bytes));
    app.ReadUnitTypeColumns(Path(fuzz::ScratchFolder()));
    lists.m_IoUnits.ReadFile(boards, 1);
    VerifyCheckWord(boards);

    const NxFileName file = Path(fuzz::WriteScratchFile("definitions.zel.def", bytes));
    lists.m_AnalogInputs.ReadFile(file, 0);
    lists.m_DigitalOutputs.ReadFile(file, 0);
    lists.m_InputFeatures.ReadFile(file, 1);
    lists.m_SerialModules.ReadFile(file, 0);
    lists.m_TypeMasks.ReadFile(file, 1);
    lists.m_Actions.ReadFile(file, 1, Actions::DefinitionFile);
    lists.m_Conditions.ReadFile(file, 1, Conditions::DefinitionFile);
    lists.m_ActionGroups.ReadFile(file, 0);
    lists.m_ConditionGroups.ReadFile(file, 0);
    NxReadEventReactionDefinitionFile(file, lists.m_Events[digital], lists.m_Events[analog]);
    NxReadEventReactionDefinitionFile(file, lists.m_Reactions[digital], lists.m_Reactions[analog]);

    // The JSON files: the channel-type dictionary, a remote unit and a module family.
    NxChannelDescriptionList dictionary;
    ReadChannelDescriptions(fuzz::WriteScratchFile("channel-type-dictionary.json", bytes), dictionary);
    lists.m_TLMChannels.ReadDictionary(
        Path(fuzz::ScratchFolder() + QStringLiteral("/channel-type-dictionary.json")), dictionary);
    fuzz::WriteScratchFile("tlm-d9z.json", bytes);
    lists.m_RemoteUnits.ReadFiles(Path(fuzz::ScratchFolder() + QStringLiteral("/tlm-d9*.json")), types);
    QDir().mkpath(fuzz::ScratchFolder() + QStringLiteral("/tlm"));
    fuzz::WriteScratchFile("tlm/tlm-z.json", bytes);
    lists.m_TLMModules.ReadFiles(Path(fuzz::ScratchFolder() + QStringLiteral("/tlm\\tlm-*.json")), types);
    return 0;
}
