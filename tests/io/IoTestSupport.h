#pragma once
// Shared pieces of the I/O model tests: an application with an open strategy (database scope
// and document), scripted point editors, hardware definitions written as their file records,
// units and points made and stored in one call, and tag-database records written field by field.

#include "application/NxLumenApp.h"
#include "core/NxGoldenBytes.h"
#include "core/NxOwnedAs.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/ScriptedMessageService.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxTextFileReader.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace io_test {

inline NxTypeMask W0(uint32_t bits) {
    return NxTypeMask(bits, 0, 0, 0, 0);
}
inline NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
inline NxTypeMask W2(uint32_t bits, uint32_t w4 = 0) {
    return NxTypeMask(0, 0, bits, 0, w4);
}

// Point kinds.
inline NxTypeMask DigitalInput() {
    return W0(0x40000000);
}
inline NxTypeMask DigitalOutput() {
    return W0(0x10000000);
}
inline NxTypeMask AnalogInput() {
    return W1(0x1);
}
inline NxTypeMask AnalogOutput() {
    return W1(0x2);
}

// The strategy document of the tests: answers the location question from a script and logs it.
class TestStrategyDoc : public CStrategyDoc {
public:
    // A compiled strategy: nothing needs compiling until a test changes it.
    TestStrategyDoc() { SetNeedsCompile(0); }
    int ConfirmReuseOfDeletedLocation(NxTypeMask kind, int unitId, int position) override {
        m_questions.push_back({kind, unitId, position});
        return m_refuseLocation;
    }
    struct Question {
        NxTypeMask kind;
        int unitId;
        int position;
    };
    std::vector<Question> m_questions;
    int m_refuseLocation = 0;
};

// The point editors: record what they were opened with and answer from a script. When an
// answer stores a point, the editor has put it into the database (as the dialogs do).
class ScriptedIoHooks : public IoUiHooks, public NxInspectionWindow {
public:
    struct Call {
        std::string editor; // "digital", "analog", "configure io", "module points", "points", "serial"
        int addMode = 0;
        int unitId = 0;
        int channel = 0;
        int pointId = 0;
        NxTypeMask moduleKinds;
        int option = 0;
    };
    int RunEditDigitalPointDialog(int addMode, int unitId, int channel, int pointId,
                                  const NxTypeMask& moduleKinds, int option, int& resultId) override {
        return Answer("digital", addMode, unitId, channel, pointId, moduleKinds, option, resultId);
    }
    int RunEditAnalogPointDialog(int addMode, int unitId, int channel, int pointId,
                                 const NxTypeMask& moduleKinds, int option, int& resultId) override {
        return Answer("analog", addMode, unitId, channel, pointId, moduleKinds, option, resultId);
    }
    int RunConfigureIoDialog(int initialSelection) override {
        Log("configure io", initialSelection, 0);
        return 1;
    }
    int RunConfigureModulePointsDialog(int unitId, std::unique_ptr<NxIoUnit>& unit) override {
        Log("module points", unitId, 0);
        EXPECT_TRUE(unit);
        return 1;
    }
    int RunConfigurePointsDialog(int unitId, int preselectedPointId) override {
        Log("points", unitId, preselectedPointId);
        return 1;
    }

    // The serial channel editor: logged as "serial" with the module definition id as option; on
    // OK reports m_resultId and the module m_moduleCode.
    int RunEditSerialChannelDialog(int addMode, int unitId, int channel, int channelId,
                                   const NxTypeMask& moduleMask, int moduleDefinitionId, int& resultId,
                                   int& moduleCode) override {
        const int answer =
            Answer("serial", addMode, unitId, channel, channelId, moduleMask, moduleDefinitionId, resultId);
        if (answer == 1)
            moduleCode = m_moduleCode;
        return answer;
    }

    // The unit editor: on OK hands back a copy of m_workingUnit.
    int RunEditIoUnitDialog(int addMode, const NxIoUnit* unit,
                            std::unique_ptr<NxIoUnit>& workingUnit) override {
        Log(addMode ? "add unit" : "edit unit", unit ? unit->GetId() : -1, 0);
        if (m_answer == 1 && m_workingUnit)
            workingUnit.reset(static_cast<NxIoUnit*>(m_workingUnit->Clone().release()));
        return m_answer;
    }
    // The inspection windows: logged; the hooks stand for the window.
    NxInspectionWindow* OpenUnitDisplay(NxIoUnit& unit, const NxTypeMask&, int option) override {
        Log("unit display", unit.GetId(), option);
        return this;
    }
    NxInspectionWindow* OpenAnalogPointView(NxAnalogPoint&) override {
        Log("analog view", 0, 0);
        return this;
    }
    NxInspectionWindow* OpenDigitalPointView(NxDigitalPoint&) override {
        Log("digital view", 0, 0);
        return this;
    }

    std::vector<Call> m_calls;
    std::unique_ptr<NxIoUnit> m_workingUnit;
    int m_answer = 2;             // Cancel
    int m_resultId = -1;          // the id the editor reports
    int m_moduleCode = -1;        // the module the serial channel editor reports
    std::function<void()> m_onOk; // what the editor stores before it answers OK

private:
    void Log(const char* dialog, int unitId, int pointId) {
        Call call;
        call.editor = dialog;
        call.unitId = unitId;
        call.pointId = pointId;
        m_calls.push_back(call);
    }
    int Answer(const char* editor, int addMode, int unitId, int channel, int pointId,
               const NxTypeMask& moduleKinds, int option, int& resultId) {
        m_calls.push_back({editor, addMode, unitId, channel, pointId, moduleKinds, option});
        if (m_answer == 1 && m_onOk)
            m_onOk();
        resultId = m_resultId;
        return m_answer;
    }
};

// An application with an open strategy: the database's strategy scope, the strategy
// document, scripted messages and point editors. One at a time: it is the application object.
class IoTestApp : public NxLumenApp {
public:
    IoTestApp()
        : m_messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          m_hooks(GetUiHooks().SetIo(std::make_unique<ScriptedIoHooks>())) {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_document = std::make_unique<TestStrategyDoc>();
    }
    CStrategyDoc* GetStrategyDoc() const override { return m_document.get(); }
    void CloseStrategy() { m_document.reset(); }

    TestStrategyDoc& Document() { return *m_document; }
    ScriptedIoHooks& Hooks() { return m_hooks; }
    ScriptedMessageService& Messages() { return m_messages; }
    NxDefinitionLists& Lists() { return GetDefinitionLists(); }

    // ---- Hardware definitions, as their file records ----

    // A unit type of "boards.zel.def" with the unit type code (hex) and its fields.
    NxIoUnitAddressDefinition& AddUnitType(const std::string& code, int channels, int modules,
                                           int pidLoops = 0, int addressSpan = 1,
                                           const std::string& name = "Unit") {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        EXPECT_EQ(definition->ParseRecordLines(code + ";0;" + name + ";Type;Second", "0",
                                               std::to_string(channels) + ";" + std::to_string(modules) +
                                                   ";FFFF;FFFF;0;F00F03FF;0;0;" + std::to_string(pidLoops) +
                                                   ";" + std::to_string(addressSpan)),
                  1)
            << code;
        NxIoUnitAddressDefinition& added = *definition;
        Lists().m_IoUnits.Add(std::move(definition));
        return added;
    }
    // A digital input (or output) module type: id, channel count and module class.
    void AddDigitalModule(bool input, int id, int channels, int moduleClass = 1) {
        auto definition = std::make_unique<NxDigitalModuleDefinition>();
        const std::string line = "0x10," + std::to_string(id) + ",1,0,FFFFFFFF,DM: digital module," +
                                 std::to_string(channels) + "," + (input ? "40000000" : "10000000") + "," +
                                 std::to_string(moduleClass);
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        (input ? Lists().m_DigitalInputs : Lists().m_DigitalOutputs).Add(std::move(definition));
    }
    void AddAnalogModule(bool input, int id, int channels) {
        auto definition = std::make_unique<NxAnalogModuleDefinition>();
        const std::string line = "0x0C;" + std::to_string(id) +
                                 ";1;0;FFFFFFFF;0;AM: analog module;V;-10;-10;10;10;" +
                                 std::to_string(channels) + ";F;0;0;0;0;0;Voltage";
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        (input ? Lists().m_AnalogInputs : Lists().m_AnalogOutputs).Add(std::move(definition));
    }
    void AddSerialModule(int id, int channels) {
        auto definition = std::make_unique<NxSerialModuleDefinition>();
        const std::string line = std::to_string(id) + ";10;C0;FFFFFFFF;SM: serial module;" +
                                 std::to_string(channels) + ";1;RS-232";
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        Lists().m_SerialModules.Add(std::move(definition));
    }
    void AddNewerModule(int32_t moduleId, int channels) {
        auto definition = std::make_unique<NxTLMModuleDefinition>();
        ASSERT_TRUE(definition->SetModuleId(moduleId));
        ASSERT_TRUE(definition->SetNumberOfChannels(channels));
        Lists().m_TLMModules.Add(std::move(definition));
    }
    // A remote unit type (module id 0xF0000022: unit type word 4 = 1) with the channel count.
    void AddRemoteUnitType(int channels) {
        const std::string file = "{\n  \"moduleId\": \"0xF0000022\",\n  \"productNumber\": \"R1\",\n"
                                 "  \"numberOfChannels\": " +
                                 std::to_string(channels) + ",\n  \"channelDescriptions\": {\n  }\n}\n";
        NxTextFileReader reader(file);
        auto definition = std::make_unique<NxDEXUnitDefinition>();
        ASSERT_EQ(definition->ReadJsonFile(reader, NxChannelDescriptionList()), 1);
        Lists().m_RemoteUnits.Add(std::move(definition));
    }

    // ---- Units and points ----

    // Stores the item in the strategy scope (no tree, no scripts).
    void Store(NxLumenItem& item) {
        ASSERT_EQ(GetDataDude().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    std::unique_ptr<NxLumenItem> Find(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        GetDataDude().FindItemById(item, id, mask, NxScopeStrategy, -1);
        return item;
    }
    std::unique_ptr<NxIoUnit> FindUnit(int id) {
        std::unique_ptr<NxLumenItem> item = Find(id, W2(0xFFFF733F, 7));
        return NxOwnedAs<NxIoUnit>(std::move(item));
    }
    std::unique_ptr<NxIoPoint> FindPoint(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item = Find(id, mask);
        return NxOwnedAs<NxIoPoint>(std::move(item));
    }

private:
    ScriptedMessageService& m_messages;
    ScriptedIoHooks& m_hooks;
    std::unique_ptr<TestStrategyDoc> m_document;
};

// A unit of the class with its kind, id, name and tables sized.
template <class Unit = NxDigitalAnalogIoUnit>
std::unique_ptr<Unit> MakeUnit(NxTypeMask kind, int channels, int modules, int id = 1,
                               const char* name = "U1") {
    auto unit = std::make_unique<Unit>();
    unit->SetName(name);
    unit->SetId(id);
    unit->SetTypeMask(kind);
    unit->SetDefinitionId(uint64_t{kind.GetWord(4)} << 32 | kind.GetWord(2));
    unit->SetNumPts(channels);
    unit->SetNumModules(modules);
    unit->AllocateChannels(channels, 1);
    return unit;
}

inline std::unique_ptr<NxIoPoint> MakePoint(NxTypeMask kind, int id, int unitId, int channel,
                                            int definition = -1, const char* name = "P1") {
    auto point = std::make_unique<NxIoPoint>();
    point->SetName(name);
    point->SetId(id);
    point->SetTypeMask(kind);
    point->SetOwningUnitId(unitId);
    point->SetChannel(channel);
    point->SetDefinitionId(definition);
    return point;
}

// The id and mask of a channel slot, "-" for a channel outside the table.
inline std::string SlotText(const NxIoSlot* slot) {
    if (!slot)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%d/%X.%X", slot->m_nId, slot->m_Mask.GetWord(0),
                  slot->m_Mask.GetWord(1));
    return text;
}

// A tag-database record written field by field.
class Record {
public:
    explicit Record(size_t size) : m_bytes(size, 0) {}
    Record& U8(size_t offset, uint8_t value) {
        m_bytes.at(offset) = value;
        return *this;
    }
    Record& U16(size_t offset, uint16_t value) { return U8(offset, value & 0xFF).U8(offset + 1, value >> 8); }
    Record& U32(size_t offset, uint32_t value) {
        return U16(offset, value & 0xFFFF).U16(offset + 2, static_cast<uint16_t>(value >> 16));
    }
    Record& I32(size_t offset, int32_t value) { return U32(offset, static_cast<uint32_t>(value)); }
    Record& F32(size_t offset, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return U32(offset, bits);
    }
    Record& Mask(size_t offset, const NxTypeMask& mask) {
        for (int i = 0; i < 5; ++i)
            U32(offset + 4 * static_cast<size_t>(i), mask.GetWord(i));
        return *this;
    }
    Record& Text(size_t offset, std::string_view text) {
        std::memcpy(m_bytes.data() + offset, text.data(), text.size());
        return *this;
    }
    // The item head.
    Record& Head(std::string_view name, int32_t id, int32_t refCount, const NxTypeMask& mask) {
        return Text(0, name).I32(51, id).I32(55, refCount).Text(59, " ").Mask(187, mask).I32(208, 1);
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

inline std::vector<uint8_t> ToRecord(const NxLumenItem& item, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    item.ToRecord(bytes);
    return bytes;
}

// The first offset where two records differ, for readable failures; -1 when equal.
inline long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

inline std::vector<uint8_t> Store(const NxObject& object) {
    NxArchive out;
    out.WriteObject(&object);
    return out.GetBuffer();
}

template <class T> std::unique_ptr<T> Load(const std::vector<uint8_t>& bytes) {
    NxArchive in(bytes);
    std::unique_ptr<NxObject> object(in.ReadObject());
    EXPECT_TRUE(in.AtEnd());
    return NxOwnedAs<T>(std::move(object));
}

} // namespace io_test
