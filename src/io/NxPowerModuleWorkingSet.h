#pragma once
// The 64 working points of a power-monitoring module while its dialog is open, and OK's checks
// and writes. The module-wide and per-phase settings live in fields of particular points
// (master name: channel 1's description; description and measurement mode: channel 0; voltage
// type: channels 0, 18, 36; CT and PT settings: the first four channels of each phase). A
// point's configured mark is held in its clamping flag while the set exists; stored points
// carry clamping off.
//
// Commit checks every name and reference first and then writes all or nothing: when the
// database refuses a step, the points already written and the unit are put back.

#include "io/NxAnalogPoint.h"
#include "io/NxIoCommitOutcome.h"
#include "io/NxIoUnit.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NxDeletedItemsDocumentSeam;
class NxStrategyDocumentSeam;
class NxDataDude;
class NxTLMChannelDefinition;
class NxTLMChannelDefinitionList;
class NxTLMModuleDefinition;

class NxPowerModuleWorkingSet {
public:
    static constexpr int kModuleId = 0x6000002A;
    static constexpr int kDisabledCtTypeId = 0x600000A3;
    static constexpr int kStandardMode = 0;
    static constexpr int kTwoCtMode = 2;
    static constexpr int kPhaseCCt = 37;

    // Builds a working copy for every channel: a copy of the stored point, or a default point
    // (a slot naming a point the database no longer has also gets one). The unit is the
    // dialog's own copy; it is changed and written only by Commit.
    NxPowerModuleWorkingSet(NxDataDude& database, std::unique_ptr<NxIoUnit> unit, int position,
                            const NxTLMModuleDefinition& module, const NxTLMChannelDefinitionList& types);

    NxAnalogPoint& Point(int channel) { return *m_Points[channel]; }
    const NxAnalogPoint& Point(int channel) const { return *m_Points[channel]; }
    bool IsStored(int channel) const { return m_Points[channel]->GetId() != -1; }
    bool IsConfigured(int channel) const { return m_Points[channel]->IsClamped() != 0; }
    void SetConfigured(int channel, bool configured);
    const NxIoUnit& Unit() const { return *m_pUnit; }
    int Position() const { return m_nPosition; }
    bool IsBuiltIntoRemoteUnit() const;

    std::string m_strMasterName;
    std::string m_strDescription;
    int m_nVoltageTypeId = 0;
    int m_nMeasurementMode = kStandardMode;

    // The types allowed for a channel of the module, in list order.
    std::vector<const NxTLMChannelDefinition*> AllowedTypes(int channel) const;
    // Channel 1's allowed types other than "Disabled".
    std::vector<std::string> CtTypeNames() const;
    // The module's default type of a channel from the application's list (null when missing).
    const NxTLMChannelDefinition* DefaultType(int channel) const;

    // Writes the voltage type to channels 0, 18 and 36 (unscaled, its range and units).
    void ApplyVoltageType(const NxTLMChannelDefinition& type);
    // The settings of the phase starting at p, as the settings lists show and store them.
    struct PhaseSettings {
        std::string ctTypeName;
        float fullScaleCurrent = 0, minimumCurrent = 0, phaseCompensation = 0;
        bool reversePolarity = false;
        float ptTurnsRatio = 0, minimumVoltage = 0, powerCreep = 0;
    };
    PhaseSettings ReadPhase(int p) const;
    void WritePhase(int p, const PhaseSettings& settings);
    // In standard mode a phase's CT of the disabled type gets its default type back.
    void RestoreDisabledCt(int p);

    // Whether another power module of the unit has the name as its master name.
    bool IsMasterNameOfAnotherModule(const std::string& name) const;
    // Replaces every occurrence of the old master name in every point name.
    void ReplaceMasterName(const std::string& oldName, const std::string& newName);

    // OK. A refusal names the text to show; nothing is written then. Otherwise everything
    // noted is written; failed is set when the database refused a step (everything put back).
    using Outcome = NxIoCommitOutcome;
    // The document takes the tree nodes and the strategy's marks, deleted the removed points
    // (the open strategy document is both; either may be null).
    Outcome Commit(NxStrategyDocumentSeam* document, NxDeletedItemsDocumentSeam* deleted, bool allowReferencedDeletes);

private:
    std::string CheckName(int channel) const;
    bool IsNameTaken(int channel) const;
    std::unique_ptr<NxAnalogPoint> FindStored(int id) const;

    NxDataDude& m_Database;
    std::unique_ptr<NxIoUnit> m_pUnit;
    int m_nPosition;
    int m_nBase;
    const NxTLMModuleDefinition& m_Module;
    const NxTLMChannelDefinitionList& m_Types;
    std::array<std::unique_ptr<NxAnalogPoint>, 64> m_Points;
};
