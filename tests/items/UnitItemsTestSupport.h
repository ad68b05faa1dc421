#pragma once
// Shared pieces of the tests of the items that belong to an I/O unit (event/reactions, their
// groups, PID loops): the I/O test application with the shipped event and reaction
// definitions, a strategy with a digital and an analog unit and an item of every operand kind,
// the controller code of one pass, and report texts with padded labels.

#include "NxTestPaths.h"
#include "definitions/NxEventReactionDefinitionFiles.h"
#include "fakes/NxRecordingReport.h"
#include "io/IoTestSupport.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace unit_items_test {

using namespace io_test;

// Ids and names of the strategy of UnitItemsApp.
enum : int {
    kDigitalUnit = 1,  // "U1": 32 channels, digital family
    kAnalogUnit = 2,   // "A1": 16 channels, analog family
    kOtherUnit = 3,    // "M1": a unit of neither family
    kInputPoint = 10,  // "DI0": digital input on U1 channel 0
    kOutputPoint = 11, // "DO1": digital output on U1 channel 1
    kAnalogIn = 20,    // "AI0": analog input on A1 channel 0
    kAnalogOut = 21,   // "AO1": analog output on A1 channel 1
    kTargetEr = 30,    // "ER_T": an event/reaction on U1 at position 0
    kGroup = 40,       // "G1": the group of positions 16 to 31 of U1
    kLoop = 50,        // "LOOP": a newer-kind PID loop on A1 from AI0 and AO1 to the host
};

inline NxTypeMask DigitalEr() {
    return W1(0x08);
}
inline NxTypeMask AnalogEr() {
    return W1(0x10);
}

// The I/O test application with the shipped event and reaction definitions and the strategy
// above.
class UnitItemsApp : public IoTestApp {
public:
    UnitItemsApp() {
        NxDefinitionLists& lists = Lists();
        EXPECT_EQ(NxReadEventReactionDefinitionFile(NxFileName(NxDefDir() + "/events.zel.def"),
                                                    lists.m_Events[0], lists.m_Events[1]),
                  1);
        EXPECT_EQ(NxReadEventReactionDefinitionFile(NxFileName(NxDefDir() + "/reactions.zel.def"),
                                                    lists.m_Reactions[0], lists.m_Reactions[1]),
                  1);
    }

    // Stores the units, points and items of every operand kind.
    void StoreStrategy() {
        auto digital = MakeUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, kDigitalUnit, "U1");
        digital->SetChannelSlot(0, DigitalInput(), kInputPoint);
        digital->SetChannelSlot(1, DigitalOutput(), kOutputPoint);
        Store(*digital);
        auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, kAnalogUnit, "A1");
        analog->SetChannelSlot(0, AnalogInput(), kAnalogIn);
        analog->SetChannelSlot(1, AnalogOutput(), kAnalogOut);
        Store(*analog);
        Store(*MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 16, 16, kOtherUnit, "M1"));
        Store(*MakePoint(DigitalInput(), kInputPoint, kDigitalUnit, 0, -1, "DI0"));
        Store(*MakePoint(DigitalOutput(), kOutputPoint, kDigitalUnit, 1, -1, "DO1"));
        Store(*MakePoint(AnalogInput(), kAnalogIn, kAnalogUnit, 0, -1, "AI0"));
        Store(*MakePoint(AnalogOutput(), kAnalogOut, kAnalogUnit, 1, -1, "AO1"));
        auto target = MakeEr(DigitalEr(), kTargetEr, "ER_T", kDigitalUnit, 0);
        Store(*target);
        Store(*MakeGroup(kGroup, "G1", kDigitalUnit, 16, 31));
        auto loop = std::make_unique<NxPidLoop>();
        loop->SetId(kLoop);
        loop->SetName("LOOP");
        loop->SetTypeMask(W1(NxPidLoop::kNewerKind));
        loop->SetUnitId(kAnalogUnit);
        loop->SetInputItem(PidSourceKind::Point, kAnalogIn);
        loop->SetSetpointItem(PidSourceKind::Point, kAnalogOut);
        loop->SetOutputToHost();
        Store(*loop);
    }

    static std::unique_ptr<NxEventReaction> MakeEr(NxTypeMask kind, int id, const char* name, int unitId,
                                                   uint8_t number) {
        auto item = std::make_unique<NxEventReaction>();
        item->SetTypeMask(kind);
        item->SetId(id);
        item->SetName(name);
        item->SetUnitId(unitId);
        item->SetNumber(number);
        return item;
    }
    static std::unique_ptr<NxEventReactionGroup> MakeGroup(int id, const char* name, int unitId,
                                                           uint8_t first, uint8_t last) {
        auto group = std::make_unique<NxEventReactionGroup>();
        group->SetId(id);
        group->SetName(name);
        group->SetUnitId(unitId);
        group->SetPositions(first, last);
        return group;
    }

    // Takes the item out of the strategy scope.
    std::unique_ptr<NxLumenItem> Remove(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> removed;
        GetDataDude().RemoveItem(removed, id, mask, nullptr, 0, NxScopeStrategy, -1);
        return removed;
    }
    int RefCount(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item = Find(id, mask);
        return item ? item->GetReferenceCount() : -1;
    }
};

// The text as the writer wrote it (CR LF) with its line ends read as LF.
inline std::string WithLineFeeds(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// What one pass wrote (line ends as LF) and answered.
struct PassOutput {
    std::string text;
    int result = -1;
};
inline PassOutput RunPass(NxLumenItem& item, int pass) {
    PassOutput output;
    std::string written;
    NxTextFileWriter writer(&written);
    output.result = item.WriteControllerCode(writer, pass);
    writer.Close();
    output.text = WithLineFeeds(written);
    return output;
}

// A report label: the text padded with blanks to the width.
inline std::string Label(const std::string& text, size_t width) {
    return NxFormat("%-*s", static_cast<int>(width), text.c_str());
}

inline uint32_t FloatWord(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

} // namespace unit_items_test
