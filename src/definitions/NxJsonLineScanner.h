#pragma once
// The line scanner of the JSON description files of the newer module family ("tlm/tlm-*.json")
// and of the remote I/O units ("tlm-d9*.json"). The files are not parsed as JSON: they are read
// line by line (at most 510 characters a line), one key or array element per line, and keys
// are found by name. A line's key is its first field split at ':' outside double quotes,
// trimmed and lower-cased (the quotes stay); its value is the second field split the same
// way, trimmed. Unquoting keeps the text between the first two double quotes.
//
// The channel descriptions, after the "channelDescriptions" line, are entries of this form:
//   "all": {                        or "0-3": {  or "5": {   (the channels of the entry)
//     "description": {              the next two lines are skipped
//       "en": "Channel"
//     },
//     "defaultChannelType": "60000001",
//     "channelTypes": [             one channel type id (hex) per line up to the "]" line
//       "60000001",
//       "60000002"
//     ]
//   },                              a "}" line ends the entry; without "," also the descriptions
// The files are outside input: a channel range outside the 64 channel slots, a reversed range
// or a channel key that is no number refuses the file, as does the end of the file inside the
// descriptions.

#include "core/NxChannelDescription.h"
#include "definitions/NxTLMChannelSlots.h"

#include <string>
#include <string_view>

class NxTextFileReader;

class NxJsonLineScanner {
public:
    // 510 characters and the terminator; a longer line is read as two.
    static constexpr int kLineBufferSize = 511;
    // Channel type ids with all these bits are offered as on/off only.
    static constexpr uint32_t OnOffOnlyBits = 0x54000000u;

    explicit NxJsonLineScanner(NxTextFileReader& file) : m_file(file) {}

    // Reads the next line; false at the end of the file.
    bool NextLine();
    const std::string& GetLine() const { return m_line; }
    std::string GetKey() const;
    std::string GetValue() const;
    std::string GetUnquotedValue() const { return Unquote(GetValue()); }

    // The text between the first two double quotes with every byte 0xC2 left out; a text
    // without two quotes is returned unchanged.
    static std::string Unquote(std::string_view text);

    // Reads the channel description entries that follow a "channeldescriptions" line into the
    // slots; "all" covers channels 0 to channelCount - 1. 1 when the descriptions ended, 0 when
    // the file is refused.
    int ReadChannelDescriptions(int channelCount, const NxChannelDescriptionList& dictionary,
                                NxTLMChannelSlots& channelSlots);

private:
    // The channels an entry line names; false when it names none that fits the slots.
    bool ParseChannelRange(int channelCount, int& first, int& last) const;
    // Reads the channel type ids up to the "]" line; null at the end of the file.
    std::unique_ptr<NxTLMChannelTypeList> ReadChannelTypes(const NxChannelDescriptionList& dictionary);
    bool SkipLines(int count);

    NxTextFileReader& m_file;
    std::string m_line;
};
