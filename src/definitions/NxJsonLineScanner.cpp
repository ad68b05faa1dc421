/*
 * Walks a JSON description file line by line and fills channel slots with default types and lists
 * of offered types. NextLine replaces the one current line that the key and value getters work on,
 * so anything needed from a line must be taken before the next read. ReadChannelDescriptions
 * drives the work: it parses an entry's channel range, then its properties, and leaves each type
 * list to ReadChannelTypes, which builds the types from the dictionary.
 */
#include "definitions/NxJsonLineScanner.h"

#include "definitions/NxRecordFields.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"
#include "platform/text/NxTextFileReader.h"

namespace {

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
    // All the bits must be present: 0x54000001 gets the suffix, 0x50000001 does not. An id the
    // dictionary lacks gets the suffix too, as its whole name.
    if ((id & NxJsonLineScanner::OnOffOnlyBits) == NxJsonLineScanner::OnOffOnlyBits)
        name += " on/off only";
    if (!entry)
        return std::make_unique<NxTLMChannelDefinition>(static_cast<int32_t>(id), name);
    return NxTLMChannelDefinition::FromDescription(*entry, name);
}

} // namespace

// The line is emptied at the end of the file so that the getters don't see the previous one again.
// The line feed is dropped here, and a last line without one is accepted.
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
    return NxToLowerAscii(GetDelimitedField(m_line, 1, ':', /*restOfLine=*/false));
}

std::string NxJsonLineScanner::GetValue() const {
    return GetDelimitedField(m_line, 2, ':', /*restOfLine=*/false);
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
    // "0-3" must yield two numbers and gives 0 to 3; "5" must yield one and gives 5 to 5.
    if (isRange ? NxScan(key, "%d-%d", &first, &last) != 2 : NxScan(key, "%d", &first) != 1)
        return false;
    if (!isRange)
        last = first;
    return first >= 0 && first <= last && last < NxTLMChannelSlots::kChannelCount;
}

// A null result means only that the file ended before a "]"; a closed list without ids comes back
// empty but not null. The caller owns the list.
std::unique_ptr<NxTLMChannelTypeList>
NxJsonLineScanner::ReadChannelTypes(const NxChannelDescriptionList& dictionary) {
    auto list = std::make_unique<NxTLMChannelTypeList>();
    while (NextLine()) {
        // Tested before the id is parsed, so an id on the same line as the "]" is not taken.
        if (m_line.find(']') != std::string::npos)
            return list;
        // Cutting at the comma first reduces an element line such as "60000001", to its quoted id.
        const std::string first = NxRecordFields::Trim(m_line.substr(0, m_line.find(',')));
        uint32_t id = 0;
        // A line without an id (an opening bracket of its own, say) names no channel type.
        if (NxRecordFields::ParseHex(Unquote(first), id))
            list->push_back(MakeChannelType(id, dictionary));
    }
    return nullptr;
}

// Expects the "channelDescriptions" line to be the current one. Slots set by earlier entries stay
// set when a later entry is refused.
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
        // An entry opened and closed on one line, such as "5": {}, has no properties to read.
        bool entryEnded = m_line.find('}') != std::string::npos;
        while (!entryEnded) {
            if (!NextLine())
                return 0;
            if (m_line.find('}') != std::string::npos)
                break;
            // GetKey has already lower-cased the text, so the names compared below must be all
            // lower case.
            const std::string property = Unquote(GetKey());
            if (property == "description") {
                // Skips the text line and the description's own "}", which would otherwise be
                // taken for the end of the entry.
                if (!SkipLines(2))
                    return 0;
            } else if (property == "defaultchanneltype") {
                uint32_t id = 0;
                // A value that is not hex is ignored and leaves the default type of these channels
                // as it was.
                if (NxRecordFields::ParseHex(GetUnquotedValue(), id))
                    channelSlots.SetDefaultChannelTypeId(first, last, static_cast<int32_t>(id));
            } else if (property == "channeltypes") {
                std::unique_ptr<NxTLMChannelTypeList> list = ReadChannelTypes(dictionary);
                if (!list)
                    return 0;
                channelSlots.SetChannelTypes(first, last, std::move(list));
            }
        }
        // The current line is the one that closed the entry: "}," leads on to another entry, a
        // bare "}" ends the descriptions.
        if (m_line.find(',') == std::string::npos)
            return 1;
    }
    return 0;
}
