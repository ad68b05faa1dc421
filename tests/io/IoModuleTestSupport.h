#pragma once
// The fixture of the working sets of one module: a strategy whose I/O unit 3 (four positions of
// 64 channels) takes modules of a shipped module definition file.

#include "NxTestPaths.h"
#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionLists.h"
#include "io/IoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace io_test {

class IoModuleTest : public ::testing::Test {
protected:
    // Reads the channel dictionary and the module file (under def/tlm/) and finds the module.
    void LoadModule(const std::string& file, int32_t moduleId) {
        NxDefinitionLists& lists = m_app.Lists();
        NxChannelDescriptionList records;
        const std::string folder = NxDefDir() + "/";
        ASSERT_EQ(
            lists.m_TLMChannels.ReadDictionary(NxFileName(folder + "channel-type-dictionary.json"), records),
            1);
        ASSERT_EQ(lists.m_TLMModules.ReadFiles(NxFileName(folder + "tlm/" + file), records), 1);
        m_pModule = lists.m_TLMModules.FindByModuleId(moduleId);
        ASSERT_NE(m_pModule, nullptr);
    }
    // Unit 3, not yet stored.
    static std::unique_ptr<NxDigitalAnalogIoUnit> NewUnit() {
        return MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 3, "Newer");
    }

    IoTestApp m_app;
    const NxTLMModuleDefinition* m_pModule = nullptr;
};

} // namespace io_test
