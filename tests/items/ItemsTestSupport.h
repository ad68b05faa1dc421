#pragma once
// Shared pieces of the variable tests: an application with a strategy document and open
// subroutine parameter lists, the controller code of every pass of an item, and the archive
// bytes of the variable base.

#include "core/NxGoldenBytes.h"
#include "core/NxLumenApp.h"
#include "core/NxSubroutineParameters.h"
#include "core/ScriptedMessageService.h"
#include "items/NxLumenVariable.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace items_test {

inline NxTypeMask W3(uint32_t word3) {
    return NxTypeMask(0, 0, 0, word3, 0);
}

class TestParameters : public NxSubroutineParameters {
public:
    explicit TestParameters(std::vector<NxTypeMask> masks) : m_masks(std::move(masks)) {}
    int GetParameterCount() const override { return static_cast<int>(m_masks.size()); }
    NxTypeMask GetParameterMask(int index) const override {
        return index >= 0 && index < GetParameterCount() ? m_masks[static_cast<size_t>(index)] : NxTypeMask();
    }

private:
    std::vector<NxTypeMask> m_masks;
};

// The application of a test: a strategy document (with or without a public-access list), the
// parameter lists of the subroutines "open" by id, and a recording message service.
class TestApp : public NxLumenApp {
public:
    TestApp() : m_messages(SetMessageService(std::make_unique<ScriptedMessageService>())) {}

    CStrategyDoc* GetStrategyDoc() const override { return m_document.get(); }
    const NxSubroutineParameters* FindSubroutineParameters(int id) const override {
        auto it = m_parameters.find(id);
        return it == m_parameters.end() ? nullptr : it->second.get();
    }

    CStrategyDoc& OpenStrategy() {
        m_document = std::make_unique<CStrategyDoc>();
        return *m_document;
    }
    void OpenSubroutine(int id, std::vector<NxTypeMask> masks) {
        m_parameters[id] = std::make_unique<TestParameters>(std::move(masks));
    }
    ScriptedMessageService& Messages() { return m_messages; }

private:
    ScriptedMessageService& m_messages;
    std::unique_ptr<CStrategyDoc> m_document;
    std::map<int, std::unique_ptr<TestParameters>> m_parameters;
};

// The text one pass writes, as it lands on disk (CR LF), and the writer's answer.
struct PassOutput {
    int result = 0;
    std::string text;
};

inline PassOutput RunPass(NxLumenItem& item, int pass) {
    PassOutput output;
    NxTextFileWriter writer(&output.text);
    output.result = item.WriteControllerCode(writer, pass);
    writer.Close();
    return output;
}

// Passes 0 to 7, each non-empty output as "[pass]" followed by its text; a pass that fails
// shows as "[pass:fail]".
inline std::string AllPasses(NxLumenItem& item) {
    std::string all;
    for (int pass = 0; pass <= 7; ++pass) {
        const PassOutput output = RunPass(item, pass);
        if (output.result != 1)
            all += "[" + std::to_string(pass) + ":fail]";
        if (!output.text.empty())
            all += "[" + std::to_string(pass) + "]" + output.text;
    }
    return all;
}

// The archive bytes that follow a kind's own fields: the variable part (class record or a
// reference to it), the item part and the object part, each class written for the first time.
struct VariableTail {
    std::string typeText;
    int32_t scope = 0;
    int32_t initKind = 0;
    int32_t publicAccess = 0;
    int32_t publicAccessWrites = 0;
    uint16_t variableSchema = 3; // below 3 the two public flags are not written
    std::string description = " ";
    uint8_t security = 0;
    int32_t global = 1;
    uint32_t word3 = 0;
    int32_t owningDocument = -1;
    std::string name;
    int32_t id = -1;
    int32_t refCount = 0;

    void AppendTo(NxGoldenBytes& bytes) const {
        bytes.NewClass(variableSchema, "NxLumenVariable").Str(typeText).I32(scope).I32(initKind);
        if (variableSchema >= 3)
            bytes.I32(publicAccess).I32(publicAccessWrites);
        bytes.NewClass(4, "NxLumenItem").Str(description).U8(security).I32(global);
        bytes.NewClass(3, "NxTypeMask").Mask(0, 0, 0, word3, 0).I32(owningDocument);
        bytes.NewClass(2, "NxLumenObject").Str(name).I32(id).I32(refCount);
    }
};

} // namespace items_test
