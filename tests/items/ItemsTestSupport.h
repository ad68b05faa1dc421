#pragma once
// Shared pieces of the variable tests: an application with a strategy document and open
// subroutine parameter lists, the controller code of every pass of an item, tag-database
// records written field by field, and the archive bytes of the variable base.

#include "application/NxLumenApp.h"
#include "core/NxGoldenBytes.h"
#include "core/NxSubroutineParameters.h"
#include "core/NxVintraString.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxLumenVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace items_test {

inline NxTypeMask W3(uint32_t word3) {
    return NxTypeMask(0, 0, 0, word3, 0);
}

inline NxVintraString Bytes(std::string_view text) {
    return NxVintraString(text.data(), static_cast<uint16_t>(text.size()));
}

// A timer made an up timer, as the Edit Variable dialog makes one: the up-timer mask and type text.
inline std::unique_ptr<NxTimerVariable> NewUpTimer(int initKind = NxInitKind::OnDownload) {
    auto timer = std::make_unique<NxTimerVariable>();
    timer->SetTypeMask(W3(0x2000));
    timer->SetTypeText("Up Timer");
    timer->SetInitKind(initKind);
    return timer;
}

// A default object of every variable kind that is not a table or a pointer, in the order
// float, 32-bit, 64-bit, timer, string, communication handle.
inline std::vector<std::unique_ptr<NxLumenVariable>> EveryVariableKind() {
    std::vector<std::unique_ptr<NxLumenVariable>> items;
    items.push_back(std::make_unique<NxFloatVariable>());
    items.push_back(std::make_unique<NxIntegerVariable>());
    items.push_back(std::make_unique<NxInteger64Variable>());
    items.push_back(std::make_unique<NxTimerVariable>());
    items.push_back(std::make_unique<NxStringVariable>());
    items.push_back(std::make_unique<NxStreamVariable>());
    return items;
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
        m_document->SetNeedsCompile(0); // a compiled strategy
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

// A tag-database record written field by field at the offsets of the layout.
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
    Record& Text(size_t offset, std::string_view text) {
        std::memcpy(m_bytes.data() + offset, text.data(), text.size());
        return *this;
    }
    // The item head and the variable part.
    Record& Head(std::string_view name, int32_t id, int32_t refCount, std::string_view description,
                 uint32_t word3, uint8_t security, int32_t global, int32_t scope, int32_t initKind,
                 int32_t publicAccess, int32_t publicWrites) {
        Text(0, name).I32(51, id).I32(55, refCount).Text(59, description);
        U32(187, 0).U32(191, 0).U32(195, 0).U32(199, word3).U32(203, 0).U8(207, security).I32(208, global);
        return I32(212, scope).I32(216, initKind).I32(220, publicAccess).I32(224, publicWrites);
    }
    // The item head and the variable part of a table named "T" (id 3, 2 references, security 9,
    // on run, public read), then the table words.
    Record& TableHead(uint32_t word3, uint32_t count, uint32_t debuggerIndex) {
        Head("T", 3, 2, "d", word3, 9, /*global=*/1, 0, 1, /*publicAccess=*/1, /*publicWrites=*/0);
        return U32(228, count).U32(232, debuggerIndex).I32(236, 1);
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

inline std::vector<uint8_t> ToRecord(const NxLumenItem& item, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    item.ToRecord(bytes);
    return bytes;
}

// The record constructor of a kind.
template <class T> std::function<std::unique_ptr<NxLumenItem>(std::span<const uint8_t>)> Loader() {
    return [](std::span<const uint8_t> record) { return std::unique_ptr<NxLumenItem>(new T(record)); };
}

// The archive bytes of an object written alone, and the object read back from them (the
// whole archive is read).
inline std::vector<uint8_t> Store(const NxObject& object) {
    NxArchive out;
    out.WriteObject(&object);
    return out.GetBuffer();
}

template <class T> std::unique_ptr<T> Load(const std::vector<uint8_t>& bytes) {
    NxArchive in(bytes);
    std::unique_ptr<T> object(in.ReadObjectAs<T>());
    EXPECT_TRUE(in.AtEnd());
    return object;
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

inline VariableTail Tail(const char* typeText, uint32_t word3, const char* name, int32_t id) {
    VariableTail tail;
    tail.typeText = typeText;
    tail.word3 = word3;
    tail.name = name;
    tail.id = id;
    return tail;
}

} // namespace items_test
