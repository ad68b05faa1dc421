// How the bill of materials counts brains: one per physical unit, by port and address block or
// by host name, on unit types of the test's own.

#include "ReportTestSupport.h"

#include "fakes/ScriptedProgressService.h"
#include "io/IoTestSupport.h"
#include "io/NxDigitalIoUnit.h"
#include "platform/text/NxFormat.h"
#include "tools/reports/NxBillOfMaterials.h"

namespace {

using report_test::Reports;

// Unit types with connection variants in columns 1 (serial, "S-...") and 3 (network, "N-...").
class BomApp : public io_test::IoTestApp {
public:
    // Four columns match the 4 passed to each address definition below, so the serial text lands
    // in column 1 and the network text in column 3.
    BomApp() { m_nUnitColumnCount = 4; }
    // Parses three record lines into one unit type: code and name, the connection variants, and
    // the numbers. Code 0x2000 gives the variants S-2000 and N-2000, the texts the report shows in
    // parentheses. The span is the last number of the third line and sets how many addresses share
    // one brain.
    void AddBrainType(uint32_t code, const std::string& name, int span) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(4);
        const std::string hex = NxFormat("%X", code);
        ASSERT_EQ(definition->ParseRecordLines(hex + ";0;" + name + ";Type;Second",
                                               "10;S-" + hex + ";N-" + hex,
                                               "16;16;FFFF;FFFF;0;F00F03FF;0;0;0;" + std::to_string(span)),
                  1)
            << name;
        Lists().m_IoUnits.Add(std::move(definition));
    }
    // Each unit gets its own running id and name, so two units at one address are still two items
    // and only the report can merge them. A failed ASSERT leaves just this helper; the test itself
    // runs on.
    void AddUnit(uint32_t code, int port, int address, const std::string& host = "", uint32_t ip = 0) {
        NxDigitalIoUnit unit;
        unit.SetName("U" + std::to_string(++m_nUnits));
        unit.SetId(m_nUnits);
        unit.SetTypeMask(NxTypeMask(0, 0, code, 0, 0));
        unit.SetDefinitionId(code);
        unit.SetControllerPort(static_cast<uint8_t>(port));
        unit.SetAddress(static_cast<uint16_t>(address));
        unit.SetHostname(host);
        unit.SetIpAddress(0, ip);
        ASSERT_EQ(GetDataDude().AddItem(unit, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }

private:
    int m_nUnits = 0;
};

TEST(BillOfMaterials, OnePhysicalBrainIsCountedOnce) {
    struct Case {
        const char* what;
        std::function<void(BomApp&)> units;
        std::string brains; // the lines under "Brains"
        int total;
    };
    // Blocks come from dividing the address by the span. With Alpha's span of 4, addresses 1 and 3
    // both give 0, and the unit on port 1 adds the second brain. The expected names show that the
    // part number replaces the type name from its parenthesis on: "Alpha (rack)" becomes "Alpha
    // (S-1)", while "Beta" has no blank to keep and becomes "Beta(N-2)".
    const Case cases[] = {
        {"one address block of a serial port, and another port",
         [](BomApp& app) {
             app.AddUnit(0x1, 0, 1);
             app.AddUnit(0x1, 0, 3);
             app.AddUnit(0x1, 1, 2);
         },
         "    2  Alpha (S-1)\r\n", 2},
        {"addresses in two blocks",
         [](BomApp& app) {
             // 3 / 4 is 0 and 4 / 4 is 1, so neighbouring addresses fall into different blocks.
             app.AddUnit(0x1, 0, 3);
             app.AddUnit(0x1, 0, 4);
         },
         "    2  Alpha (S-1)\r\n", 2},
        {"the two halves of a KORA unit are one brain",
         [](BomApp& app) {
             // Two different type codes at the same port and address merge into one line, under a
             // name that neither type was given here.
             app.AddUnit(0x2000, 2, 0);
             app.AddUnit(0x4000, 2, 0);
         },
         "    1  K7700 KORA Analog/Digital   (S-2000)\r\n", 1},
        {"a unit on port 5 is not counted", [](BomApp& app) { app.AddUnit(0x1, 5, 0); }, "", 0},
        {"network brains by their full host name, else their address",
         [](BomApp& app) {
             app.AddUnit(0x2, 8, 0, "rack-a.plant");
             app.AddUnit(0x2, 8, 0, "rack-a.plant");
             app.AddUnit(0x2, 9, 0, "rack-b.plant");
             app.AddUnit(0x2, 8, 0, "", 0x0A000001);
             app.AddUnit(0x2, 8, 0, "", 0x0A000002);
         },
         "    4  Beta(N-2)\r\n", 4},
        {"an address block of size 0 counts as 1",
         [](BomApp& app) {
             app.AddUnit(0x3, 0, 0);
             app.AddUnit(0x3, 0, 1);
         },
         "    2  Gamma(S-3)\r\n", 2},
        {"no units", [](BomApp&) {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application for each case keeps units and reports of earlier cases out of the
        // count.
        BomApp app;
        app.SetProgressService(std::make_unique<ScriptedProgressService>());
        app.AddBrainType(0x1, "Alpha (rack)", 4);
        app.AddBrainType(0x2, "Beta", 1);
        app.AddBrainType(0x3, "Gamma", 0);
        app.AddBrainType(0x2000, "Kora digital", 1);
        app.AddBrainType(0x4000, "Kora analog", 1);
        c.units(app);
        app.Document().SetTitle("Tank");
        PrintBillOfMaterials(app.Document());
        const auto reports = Reports(app);
        ASSERT_EQ(reports.size(), 1u);
        const std::string& text = reports[0]->GetText();
        // The match runs from the heading through the brain lines to the total without a gap, so a
        // surplus or missing brain line fails it as surely as a wrong total.
        EXPECT_NE(text.find("\r\nBrains\r\n" + c.brains +
                            "\r\nTotals\r\nTotal Brains: " + std::to_string(c.total) + "\r\n\r\nNOTE: "),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Modules"), std::string::npos) << "no module sections";
        EXPECT_NE(text.find("Web:"), std::string::npos) << "the contacts close the report";
    }
}

} // namespace
