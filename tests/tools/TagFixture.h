/*
 * Fills a database with a fixed set of I/O units and the items that hang on them. Each build step
 * makes its objects in memory, ties them together by id and type mask, and then stores them, the
 * unit ahead of its items. Ids are given by hand and run on from step to step, separately for each
 * kind of item, which is why the id counters are set by hand too, as the last act. Whoever changes
 * an id, a channel or a module has to follow it through the later steps.
 */
#pragma once
// A strategy's I/O on the shipped definitions that holds every record kind of the tag file and
// that the import takes back whole: five units (analog brain, serial digital rack, serial mixed
// rack, channel-type family rack, a unit without anything), their points, serial channels, empty
// modules and PID loops of both families.

#include "TagTestSupport.h"

#include "database/NxDataDude.h"

namespace tag_test {

// Holds references only, so the database and the definition lists must outlive it. Names and ids
// are constants, so a second Build on the same database would offer the same ones again.
class TagFixture {
public:
    TagFixture(NxDataDude& database, NxDefinitionLists& lists) : m_database(database), m_lists(lists) {}

    void Build() {
        BuildAnalogBrain();
        BuildDigitalRack();
        BuildMixedRack();
        BuildChannelTypeRack();
        // Only a host name is added, so the other values of this unit are those NewUnit leaves.
        auto bare = NewUnit(m_lists, "ZB-D32R", "BARE_UNIT", 5);
        bare->SetHostname("10.0.0.5");
        Store(*bare);
        SetNextIds();
    }

private:
    // An analog brain with one channel per module: a point on channel 5 is module 5.
    void BuildAnalogBrain() {
        auto unit = NewUnit(m_lists, "ZB-A16E", "BRAIN_A16", 1);
        unit->SetDescription("Tank farm, analog brain");
        unit->SetHostname("brain-a16");
        unit->SetBackupHostname("10.0.0.16");
        unit->SetWatchdogEnabled(1);
        unit->SetWatchdogTimeout(2.5f);
        // The cast is unchecked, so the type name given to NewUnit above must stay one that makes
        // an analog unit.
        static_cast<NxAnalogIoUnit&>(*unit).SetExtraFlag(1);
        auto level = NewPoint<NxAnalogPoint>(*unit, "TANK_LEVEL", 1, 5, W1(0x1), 3, 3);
        level->SetDescription("Level, tank 1");
        level->SetUnits("mA");
        level->SetScaled(1);
        // The four readings all differ, so two of them swapped on the way through a file would
        // show. The temperature point of the mixed rack, with its equal pairs, could not reveal
        // that.
        level->SetReadings(4.0f, 0.0f, 20.0f, 100.0f);
        level->SetScaleValues(-25.0f, 128.0f);
        level->SetDefaultValue(1, 12.5f);
        level->SetFilter(1, 0.75f);
        auto drive = NewPoint<NxAnalogPoint>(*unit, "PUMP_SPEED", 2, 6, W1(0x2), 101, 101);
        drive->SetWatchdogEnabled(1);
        drive->SetWatchdogValue(1.0f);
        drive->SetUnits("V");
        NxPidLoop loop(1);
        loop.SetName("OLD_LOOP");
        loop.SetId(1);
        // The older family keeps its scan rate in the integer m_dwScanRate, 250 here, while LOOP_A
        // of the newer family sets the float m_fScanRate.
        loop.SetTypeMask(NxTagFile::OlderPidLoops());
        loop.SetUnitId(unit->GetId());
        loop.SetPIDIndex(2);
        loop.SetDescription("Level, the old way");
        loop.m_dwScanRate = 250;
        loop.SetInputItem(PidSourceKind::Point, level->GetId());
        loop.SetSetpointHost(12.5f);
        loop.SetOutputPoint(drive->GetId(), drive->GetTypeMask());
        loop.m_fInputUpperLimit = 100.0f;
        loop.m_fSetpointUpperLimit = 90.0f;
        loop.m_fOutputUpperLimit = 10.0f;
        loop.m_fMaxOutputChange = 0.5f;
        loop.m_fGain = 1.25f;
        loop.m_fTuneI = 0.125f;
        loop.m_wBitsToChangeOnModeSwitchToAuto = 3;
        loop.m_wBitsToChangeOnModeSwitchToManual = 5;
        // One reference for the one loop of this unit, taken before the unit is stored; the mixed
        // rack takes two for its two loops. The import also adds one for a loop it creates.
        unit->AddReference(-1);
        Store(*unit);
        Store(*level);
        Store(*drive);
        Store(loop);
    }

    // A serial digital rack of four-channel modules: a quadrature input, an output, an empty
    // module.
    void BuildDigitalRack() {
        auto unit = NewUnit(m_lists, "ZB-D16F", "DIG_RACK", 2);
        unit->SetControllerPort(1);
        unit->SetAddress(12);
        // Channel 4 is the first channel of module 1. The channel must stay even, as the import
        // refuses this quadrature type on an odd one.
        auto counter = NewPoint<NxDigitalPoint>(*unit, "FLOW_COUNT", 3, 4, W0(0x40000002), 605, 605);
        counter->SetDefaultState(NxDigitalPoint::kStateNo);
        auto heater = NewPoint<NxDigitalPoint>(*unit, "HEATER", 4, 8, W0(0x10000000), 701, 701);
        heater->SetDescription("Heater, zone 2");
        heater->SetDefaultState(NxDigitalPoint::kStateOff);
        heater->SetPeriod(2.5f);
        // The points sit on modules 1 (channel 4) and 2 (channel 8), so module 3 has no point to
        // give it a type and its slot is filled directly.
        unit->SetModuleSlot(3, W0(0x10000000), 701);
        Store(*unit);
        Store(*counter);
        Store(*heater);
    }

    // A serial mixed rack: every point kind, an empty module, a module slot whose word is -1, a
    // serial channel and two PID loops, one reading the other.
    void BuildMixedRack() {
        auto unit = NewUnit(m_lists, "ZB-HX64S", "MIXSER", 3);
        unit->SetControllerPort(2);
        unit->SetAddress(7);
        unit->SetDescription("Pump room, east");
        static_cast<NxDigitalAnalogIoUnit&>(*unit).SetExtraFlag(1);
        // With four channels per module, the points on channels 0, 4, 9 and 12 take modules 0 to
        // 3. That keeps analog and digital points on separate modules, as the import demands, and
        // leaves slots 5 and 6 free for the empty modules below.
        auto run = NewPoint<NxDigitalPoint>(*unit, "PUMP_RUN", 5, 0, W0(0x40000000), 1201, 1201);
        run->SetQualityIndicatorEnabled(1);
        auto temperature = NewPoint<NxAnalogPoint>(*unit, "AI_TEMP", 3, 4, W1(0x1), 1001, 1001);
        temperature->SetUnits("V");
        temperature->SetReadings(-10.0f, -10.0f, 10.0f, 10.0f);
        temperature->SetScaleValues(-10.0f, 10.0f);
        temperature->SetCoefficient(0, 0.0014733f);
        temperature->SetCoefficient(1, 0.0002372f);
        // Index 2 is left out on purpose of the sequence 0, 1, 3, so the set coefficients are not
        // one unbroken run.
        temperature->SetCoefficient(3, 1.074e-7f);
        temperature->SetOffsetGain(1, -0.5f, 1.5f);
        temperature->SetMovingAverage(1, 8);
        auto valve = NewPoint<NxDigitalPoint>(*unit, "DO_VALVE", 6, 9, W0(0x10000000), 1251, 1251);
        valve->SetWatchdogEnabled(1);
        valve->SetWatchdogState(NxDigitalPoint::kWatchdogOn);
        valve->SetDefaultState(NxDigitalPoint::kStateOn);
        auto output = NewPoint<NxAnalogPoint>(*unit, "AO_OUT", 4, 12, W1(0x2), 1101, 1101);
        output->SetUnits("V");
        unit->SetModuleSlot(5, W0(0x40000000), 1201);
        unit->SetModuleSlot(6, W0(0x40000000), -1);
        NxSerialChannel serial(1);
        serial.SetName("SER_1");
        serial.SetId(1);
        serial.SetOwningUnitId(unit->GetId());
        serial.SetDefinitionId(1);
        serial.SetTypeMask(NxTagFile::SerialChannels());
        serial.SetChannel(29);
        serial.SetDescription("Scale, RS-232");
        // Enters the channel on the unit's side. It reads the mask, id and channel back from the
        // serial item, so those must be set before, and the unit must be stored after. Channel 29
        // is module 7, channel 1: 7 * 4 + 1.
        unit->SetModuleAt(serial.GetTypeMask(), serial.GetId(), serial.GetChannel(), 1);

        NxPidLoop first(1);
        first.SetName("LOOP_A");
        // Both loop families draw on one run of ids: OLD_LOOP has 1, so the loops here are 2 and
        // 3.
        first.SetId(2);
        first.SetTypeMask(NxTagFile::NewerPidLoops());
        first.SetUnitId(unit->GetId());
        first.SetPIDIndex(0);
        first.SetInputItem(PidSourceKind::Point, temperature->GetId());
        first.SetSetpointHost(12.5f);
        first.SetOutputPoint(output->GetId(), output->GetTypeMask());
        first.m_Mode = 1;
        first.m_dwOptionMask = 0x3;
        first.m_fScanRate = 0.5f;
        first.m_fInputUpperLimit = 10.0f;
        first.m_fInputLowerLimit = -10.0f;
        first.m_fOutputUpperLimit = 10.0f;
        first.m_fMaxOutputChange = 1.0f;
        first.m_fMinOutputChange = 0.01f;
        first.m_fOutputWhenInputHi = 2.0f;
        first.m_fGain = 1.5f;
        first.m_fTuneI = 0.25f;
        NxPidLoop second(1);
        second.SetName("LOOP_B");
        second.SetId(3);
        second.SetTypeMask(NxTagFile::NewerPidLoops());
        second.SetUnitId(unit->GetId());
        second.SetPIDIndex(1);
        second.SetDescription("Cascade, valve");
        // Reads the id of the first loop, which must therefore have been set already.
        second.SetInputItem(PidSourceKind::PidLoop, first.GetId());
        second.SetSetpointItem(PidSourceKind::Point, temperature->GetId());
        // The mask goes with the id because analog and digital points are numbered apart: id 6 is
        // DO_VALVE among the digital points and T8_VOLTS among the analog ones.
        second.SetOutputPoint(valve->GetId(), valve->GetTypeMask());
        second.m_nAlgorithm = 6;
        second.SetWhenInitialized(0);
        second.m_fFeedFwdGain = 0.5f;
        second.m_fFeedFwd = 3.25f;
        unit->AddReference(-1);
        unit->AddReference(-1);
        Store(*unit);
        Store(*run);
        Store(*temperature);
        Store(*valve);
        Store(*output);
        Store(serial);
        Store(first);
        Store(second);
    }

    // A rack of the channel-type family (IOUNIT2): the module slots hold module types.
    void BuildChannelTypeRack() {
        auto unit = NewUnit(m_lists, "ZB-T8", "T8RACK", 4);
        unit->SetHostname("t8.plant.local");
        unit->SetBackupHostname("10.1.1.9");
        // The last two codes differ here, where the other racks pass one number twice, since a
        // slot of this family holds a module type and not the point's definition code.
        auto current = NewPoint<NxAnalogPoint>(*unit, "T8_CURRENT", 5, 0, W1(0x1), 0x60000006, 0x60000024);
        current->SetUnits("mA");
        current->SetQualityIndicatorEnabled(1);
        // The -1 leaves the module type of this point unset.
        auto unset = NewPoint<NxAnalogPoint>(*unit, "T8_VOLTS", 6, 192, W1(0x1), 0x60000001, -1);
        unset->SetUnits("V");
        auto input =
            NewPoint<NxDigitalPoint>(*unit, "T8_SWITCH", 7, 64, W0(0x40000000), 0x5000000E, 0x5000001A);
        auto lamp =
            NewPoint<NxDigitalPoint>(*unit, "T8_LAMP", 8, 129, W0(0x10000000), 0x90000012, 0x90000015);
        unit->SetModuleSlot(7, W1(0x1), 0x60000026);
        NxSerialChannel serial(1);
        serial.SetName("T8_SERIAL");
        serial.SetId(2);
        serial.SetOwningUnitId(unit->GetId());
        serial.SetDefinitionId(0x0C00001E);
        serial.SetTypeMask(NxTagFile::SerialChannels());
        serial.SetChannel(321);
        // The definition code is written out twice, on the serial item and here for the module,
        // and the two must stay equal.
        unit->SetModuleAt(serial.GetTypeMask(), serial.GetId(), serial.GetChannel(), 0x0C00001E);
        Store(*unit);
        Store(*current);
        Store(*unset);
        Store(*input);
        Store(*lamp);
        Store(serial);
    }

    // A failed ASSERT_EQ leaves this method only, so Build goes on with the next item and one bad
    // item can bring further failures after it.
    void Store(NxLumenItem& item) {
        ASSERT_EQ(m_database.AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1) << item.GetName();
    }

    // The next ids of the lists after the ids given above.
    void SetNextIds() {
        // Each number is the highest id used above for its kind, not one more: units end at 5,
        // digital points at 8, analog points at 6, serial channels at 2 and loops at 3. Raise the
        // number here when an item is added.
        m_database.SetNextItemId(5, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
        m_database.SetNextItemId(8, NxTagFile::DigitalPoints(), NxScopeStrategy, -1);
        m_database.SetNextItemId(6, NxTagFile::AnalogPoints(), NxScopeStrategy, -1);
        m_database.SetNextItemId(2, NxTagFile::SerialChannels(), NxScopeStrategy, -1);
        m_database.SetNextItemId(3, NxPidLoop::AllPidLoops(), NxScopeStrategy, -1);
    }

    NxDataDude& m_database;
    NxDefinitionLists& m_lists;
};

} // namespace tag_test
