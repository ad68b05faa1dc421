#pragma once
// The fixture of the PID loop views: the inspection fixture with the program's debugging
// windows, an analog input module (range 4 to 20, valid 3.5 to 20.5), an input point scaled 0
// to 100 on it, an output point scaled 0 to 50, and loops using them; the engine answers a
// loop's read with the record a test gives.

#include "InspectTestSupport.h"
#include "PidTestSupport.h"

#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "items/pid/NxPidLoop.h"
#include "ui/controls/NxPlotControl.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/inspect/NxDlgViewPidPlot.h"
#include "ui/inspect/NxPidViewSupport.h"

#include <QLineEdit>

#include <cmath>
#include <memory>

class PidViewTest : public InspectTest {
protected:
    static constexpr int kInputPoint = 10;
    static constexpr int kOutputPoint = 11;
    static constexpr int kModuleDefinition = 7;

    void SetUp() override {
        InspectTest::SetUp();
        m_app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
        auto module = std::make_unique<NxAnalogModuleDefinition>();
        ASSERT_EQ(
            module->ParseRecordLine("0x0C;7;1;0;FFFFFFFF;0;AM: 4-20 mA;mA;3.5;4;20;20.5;4;F;0;0;0;0;0;mA"),
            1);
        m_app.GetDefinitionLists().m_AnalogInputs.Add(std::move(module));
        AddPoint(kInputPoint, "TankLevel", 0x1, 0, 100, kModuleDefinition);
        AddPoint(kOutputPoint, "Valve", 0x2, 0, 50, -1);
    }
    void AddPoint(int id, const char* name, uint32_t kind, float zero, float full, int definition) {
        NxAnalogPoint point;
        point.SetName(name);
        point.SetId(id);
        point.SetTypeMask(NxTypeMask(0, kind, 0, 0, 0));
        point.SetScaled(1);
        point.SetScaleValues(zero, full);
        if (definition >= 0)
            point.SetDefinitionId(definition);
        ASSERT_EQ(Db().AddItem(point, nullptr, 0, NxScopeStrategy, -1, 0), 1) << name;
    }
    // A loop of the older (0x200) or newer (0x4) kind reading the input point, its setpoint
    // from the host (0 to 100) and driving the output point.
    NxPidLoop MakeLoop(uint32_t kind, int id = 20, const char* name = "Loop1") {
        NxPidLoop loop;
        loop.SetId(id);
        loop.SetName(name);
        loop.SetTypeMask(NxTypeMask(0, kind, 0, 0, 0));
        loop.SetInputItem(PidSourceKind::Point, kInputPoint);
        loop.SetSetpointHost(50.0f);
        loop.m_fSetpointLowerLimit = 0;
        loop.m_fSetpointUpperLimit = 100;
        loop.m_fInputLowerLimit = 0;
        loop.m_fInputUpperLimit = 100;
        loop.m_fOutputLowerLimit = 0;
        loop.m_fOutputUpperLimit = 50;
        loop.SetOutputPoint(kOutputPoint, NxTypeMask(0, 0x3, 0, 0, 0));
        return loop;
    }
    // The engine answers the loop's reads with the record.
    void AnswerRecord(const PidRecord& record, const char* loop = "Loop1") {
        Answer({{std::string("|") + loop + " PID@P", {0, record.Text()}}});
    }
    static QLineEdit* Field(const QWidget& window, int id) { return Control<QLineEdit>(window, id); }
    static QString Text(const QWidget& window, int id) { return Field(window, id)->text(); }
    static QColor Colour(const QWidget& window, int id) { return NxPidView::FieldColour(Field(window, id)); }
    // The binary requests whose command starts with the text: their bytes after it.
    std::vector<std::string> BinaryAfter(const std::string& command) const {
        std::vector<std::string> found;
        for (const std::string& sent : m_engine.Commands())
            if (sent.compare(0, command.size(), command) == 0)
                found.push_back(sent.substr(command.size()));
        return found;
    }
    static std::string Bytes(std::initializer_list<int> bytes) {
        std::string text;
        for (int byte : bytes)
            text += static_cast<char>(byte);
        return text;
    }
    // 200 samples with a pause after 120, a second apart, straight into the plot page.
    static void FillPlot(NxDlgViewPidPlot& page) {
        auto now = std::make_shared<double>(page.Plot().Now());
        page.Plot().SetClock([now] { return *now; });
        for (int i = 0; i < 200; ++i) {
            if (i == 120) {
                page.AddBreak();
                *now += 8 * NxPlotControl::kSecond;
            }
            *now += NxPlotControl::kSecond;
            PidRecord record;
            record.Plotted(50 + 20 * std::sin(i / 15.0f), 55)
                .Xval(PidRecord::output, 25 + 10 * std::cos(i / 20.0f))
                .XvalInt(PidRecord::mode, i < 60 ? 1 : 0);
            page.AddValues(record.bytes);
        }
    }
};
