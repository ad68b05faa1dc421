#pragma once
// Shared pieces of the tag exchange tests: an application with an open strategy on the shipped
// hardware definitions and a scripted overwrite prompt, units and points built the way the
// editors build them, and the lines of a tag file.

#include "NxTestPaths.h"
#include "io/IoTestSupport.h"

#include "core/NxPlainTextReport.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxSerialChannel.h"
#include "items/pid/NxPidLoop.h"
#include "tools/tags/NxTagDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace tag_test {

using io_test::W0;
using io_test::W1;

// The I/O hooks with the overwrite prompt answering from a script (Cancel when it runs out).
class PromptHooks : public io_test::ScriptedIoHooks {
public:
    int RunUnitExistsPrompt(const std::string& text, const std::string& caption) override {
        m_prompts.push_back(caption + ": " + text);
        if (m_answers.empty())
            return unitExistsCancel;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::deque<int> m_answers;
    std::vector<std::string> m_prompts;
};

// An application with an open strategy (database scope and document) and the shipped
// definitions. One at a time: it is the application object.
class TagTestApp : public io_test::IoTestApp {
public:
    TagTestApp() : m_prompt(GetUiHooks().SetIo(std::make_unique<PromptHooks>())) {
        const NxFileName folder((NxDefDir() + "/"));
        EXPECT_EQ(ReadUnitTypeColumns(folder), 1);
        EXPECT_EQ(LoadDefinitionFiles(folder), 1);
    }
    PromptHooks& Prompt() { return m_prompt; }
    // The text of the report documents open now, oldest first.
    std::vector<const NxPlainTextReport*> Reports() const {
        std::vector<const NxPlainTextReport*> reports;
        for (NxRichTextDocument* document : GetReportDocuments())
            reports.push_back(dynamic_cast<const NxPlainTextReport*>(document));
        return reports;
    }

private:
    PromptHooks& m_prompt;
};

// A unit of the shipped unit type with that name, as the unit editor makes it (not stored).
inline std::unique_ptr<NxIoUnit> NewUnit(NxDefinitionLists& lists, const char* typeName, const char* name,
                                         int id) {
    const NxIoUnitAddressDefinition* definition = lists.m_IoUnits.FindByNameExact(typeName);
    EXPECT_TRUE(definition) << typeName;
    if (!definition)
        return nullptr;
    const uint64_t code = definition->GetCode();
    std::unique_ptr<NxIoUnit> unit;
    if (NxTagFile::IsDigitalOnlyUnit(code))
        unit = std::make_unique<NxDigitalIoUnit>();
    else if (NxTagFile::IsAnalogOnlyUnit(code))
        unit = std::make_unique<NxAnalogIoUnit>();
    else
        unit = std::make_unique<NxDigitalAnalogIoUnit>();
    unit->SetName(name);
    unit->SetId(id);
    unit->SetTypeMask(NxTagFile::UnitMaskOfCode(code));
    unit->SetDefinitionId(code);
    unit->SetNumPts(definition->GetChannelCount());
    unit->SetNumModules(definition->GetModuleCount());
    unit->AllocateChannels(definition->GetChannelCount(), /*withModules=*/1);
    unit->SetEnabled(1);
    if (!NxTagFile::IsSerialUnit(code))
        unit->SetControllerPort(8);
    return unit;
}

// A point on the unit's channel, attached to it (not stored). moduleCode is what the module slot
// takes: the definition code on the older units, the module type on the channel-type family.
template <class Point>
std::unique_ptr<Point> NewPoint(NxIoUnit& unit, const char* name, int id, int channel, const NxTypeMask& kind,
                                int definition, int moduleCode) {
    auto point = std::make_unique<Point>(1);
    point->SetName(name);
    point->SetId(id);
    point->SetTypeMask(kind);
    point->SetOwningUnitId(unit.GetId());
    point->SetChannel(channel);
    point->SetDefinitionId(definition);
    point->SetEnabled(1);
    EXPECT_EQ(unit.AttachPoint(kind, id, channel, moduleCode), 1) << name;
    return point;
}

// The lines of a file's text, without their CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

inline std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

inline void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace tag_test
