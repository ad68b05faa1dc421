#pragma once
// The channel types of the newer I/O module family, as the channel-type dictionary
// ("channel-type-dictionary.json") describes them. The definition loader reads the dictionary
// once into a list of these records and builds its channel-type definitions from them.
//
// The dictionary's layout, as the reader walks it (members are taken by position; their names
// are not examined):
//   root object, at least three members: the first two must have values (their content is not
//   used), the third is the channel list, an array of at least one element;
//   each element an object: 1. the channel type id, a hexadecimal string; 2. an object whose
//   first member is the channel name (a string); then either nothing more, or 3. the units
//   (a string) and 4.-7. four numbers: lower limit, range low, range high, upper limit.

#include "core/NxLumenString.h"

#include <QString>

#include <cstdint>
#include <vector>

struct NxChannelDescription {
    uint32_t m_nId = 0;
    NxLumenString m_strName;
    NxLumenString m_strUnits;
    float m_fValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // 1 when the units were degrees Celsius (they then read "Degrees C").
    int32_t m_bIsTemperature = 0;
};

using NxChannelDescriptionList = std::vector<NxChannelDescription>;

// Appends one record per channel of the dictionary file, in file order, and returns true; false
// (nothing appended, nothing reported) when the file cannot be read or parsed or does not have
// the layout above. The file is outside input: a text longer than 255 bytes, a channel element
// of another shape, or a file over 16 MB is refused as a whole.
bool ReadChannelDescriptions(const QString& path, NxChannelDescriptionList& list);
