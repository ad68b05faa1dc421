#include "definitions/NxJsonLineScanner.h"

#include "definitions/NxRecordFields.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"
#include "platform/text/NxTextFileReader.h"

namespace {

// Field `index` (from 0) of the line split at ':' outside double quotes, trimmed.
std::string FieldOutsideQuotes(std::string_view line, int index) {
    bool inQuotes = false;
    int field = 0;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        if (!atEnd && line[i] == '"')
            inQuotes = !inQuotes;
        if (!atEnd && (line[i] != ':' || inQuotes))
            continue;
        if (field == index)
            return NxRecordFields::Trim(line.substr(start, i - start));
        ++field;
        start = i + 1;
    }
    return {};
}

bool ParseHexId(std::string_view text, uint32_t& id) {
    return NxScan(text, "%X", &id) == 1;
}

const NxChannelDescription* FindDescription(const NxChannelDescriptionList& dictionary, uint32_t id) {
    for (const NxChannelDescription& description : dictionary) {
        if (description.m_nId == id)
            return &description;
    }
    return nullptr;
}

// A channel type as the module offers it; a type the dictionary lacks gets its id and nothing
// else.
std::unique_ptr<NxTLMChannelDefinition> MakeChannelType(uint32_t id,
                                                        const NxChannelDescriptionList& dictionary) {
    const NxChannelDescription* entry = FindDescription(dictionary, id);
    NxLumenString name = entry ? entry->m_strName : NxLumenString();
    if ((id & NxJsonLineScanner::OnOffOnlyBits) == NxJsonLineScanner::OnOffOnlyBits)
        name += " on/off only";
    const auto typeId = static_cast<int32_t>(id);
    if (!(id & NxTLMChannelDefinition::AnalogBit) || !entry)
        return std::make_unique<NxTLMChannelDefinition>(typeId, name);
    return std::make_unique<NxTLMChannelDefinition>(typeId, name, entry->m_strUnits, entry->m_fValues[0],
                                                    entry->m_fValues[1], entry->m_fValues[2],
                                                    entry->m_fValues[3], entry->m_bIsTemperature);
}

} // namespace

bool NxJsonLineScanner::NextLine() {
    if (!m_file.ReadLine(m_line, kLineBufferSize)) {
        m_line.clear();
        return false;
    }
    if (!m_line.empty() && m_line.back() == '\n')
        m_line.pop_back();
    return true;
}

std::string NxJsonLineScanner::GetKey() const {
    return NxToLowerAscii(FieldOutsideQuotes(m_line, 0));
}

std::string NxJsonLineScanner::GetValue() const {
    return FieldOutsideQuotes(m_line, 1);
}

std::string NxJsonLineScanner::Unquote(std::string_view text) {
    std::string unquoted(text);
    ExtractQuotedText(unquoted);
    return unquoted;
}

bool NxJsonLineScanner::SkipLines(int count) {
    for (int i = 0; i < count; ++i) {
        if (!NextLine())
            return false;
    }
    return true;
}

bool NxJsonLineScanner::ParseChannelRange(int channelCount, int& first, int& last) const {
    const std::string key = Unquote(GetKey());
    if (key == "all") {
        first = 0;
        last = channelCount - 1;
        return true;
    }
    const bool isRange = key.find('-') != std::string::npos;
    if (isRange ? NxScan(key, "%d-%d", &first, &last) != 2 : NxScan(key, "%d", &first) != 1)
        return false;
    if (!isRange)
        last = first;
    return first >= 0 && first <= last && last < NxTLMChannelSlots::kChannelCount;
}

std::unique_ptr<NxTLMChannelTypeList>
NxJsonLineScanner::ReadChannelTypes(const NxChannelDescriptionList& dictionary) {
    auto list = std::make_unique<NxTLMChannelTypeList>();
    while (NextLine()) {
        if (m_line.find(']') != std::string::npos)
            return list;
        const std::string first = NxRecordFields::Trim(m_line.substr(0, m_line.find(',')));
        uint32_t id = 0;
        // A line without an id (an opening bracket of its own, say) names no channel type.
        if (ParseHexId(Unquote(first), id))
            list->push_back(MakeChannelType(id, dictionary));
    }
    return nullptr;
}

int NxJsonLineScanner::ReadChannelDescriptions(int channelCount, const NxChannelDescriptionList& dictionary,
                                               NxTLMChannelSlots& channelSlots) {
    // "channelDescriptions": {} names no channel.
    if (m_line.find('}') != std::string::npos)
        return 1;
    while (NextLine()) {
        // An object closed without entries.
        if (NxRecordFields::Trim(m_line).starts_with('}'))
            return 1;
        int first = 0;
        int last = -1;
        if (!ParseChannelRange(channelCount, first, last))
            return 0;
        bool entryEnded = m_line.find('}') != std::string::npos;
        while (!entryEnded) {
            if (!NextLine())
                return 0;
            if (m_line.find('}') != std::string::npos)
                break;
            const std::string property = Unquote(GetKey());
            if (property == "description") {
                if (!SkipLines(2))
                    return 0;
            } else if (property == "defaultchanneltype") {
                uint32_t id = 0;
                if (ParseHexId(GetUnquotedValue(), id))
                    channelSlots.SetDefaultChannelTypeId(first, last, static_cast<int32_t>(id));
            } else if (property == "channeltypes") {
                std::unique_ptr<NxTLMChannelTypeList> list = ReadChannelTypes(dictionary);
                if (!list)
                    return 0;
                channelSlots.SetChannelTypes(first, last, std::move(list));
            }
        }
        if (m_line.find(',') == std::string::npos)
            return 1;
    }
    return 0;
}
