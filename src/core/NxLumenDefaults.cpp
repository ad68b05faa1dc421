/*
 * Moves one record of flowchart appearance defaults between memory, the archive, the XML dump, the
 * settings key and the properties dialog. Reading and writing the settings both walk the table
 * built by RegistryValues, so a value added there takes part in both directions. Serialize has its
 * own field order, which depends on the schema and differs from the order of the table.
 * EditDefaults ties the parts together: it lets the dialog change a copy, assigns the copy back
 * and, for the application's record, writes the settings.
 */
#include "core/NxLumenDefaults.h"

#include "core/NxAppCore.h"

#include "core/NxGrid.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiArchive.h"
#include "platform/settings/Settings.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

NX_IMPLEMENT_SERIAL(NxLumenDefaults, NxObject, 6 | NxVersionableSchema)

namespace {

// One value of the settings key: a DWORD field, or a font (60 bytes).
struct RegistryValue {
    // Each entry sets exactly one of dword and font; WriteToRegistry relies on this when it takes
    // an entry without a dword to be a font.
    std::string name;
    uint32_t* dword = nullptr;
    NxLogFont* font = nullptr;
    // Set on the height of a size pair: the size to round to the grid after it.
    NxSize* roundSize = nullptr;
};

// Lets signed fields share the table's unsigned pointer; the bits pass through unchanged.
uint32_t* Dword(int32_t& field) {
    return reinterpret_cast<uint32_t*>(&field);
}

// The values in the order of the key, each naming its field.
std::vector<RegistryValue> RegistryValues(NxLumenDefaults& d) {
    // The entries point into the record passed in, so that record must outlive the table. The
    // table has 44 entries: the background, five blocks of six values, four connection colours,
    // five text values and four display values. The kind is not among them, so reading the
    // settings never changes it.
    std::vector<RegistryValue> values;
    auto dword = [&values](std::string name, uint32_t* field) { values.push_back({std::move(name), field}); };
    auto size = [&values](const std::string& prefix, NxSize& field) {
        values.push_back({prefix + " Width", Dword(field.cx)});
        // The height carries the pointer for rounding because it follows the width: by then both
        // halves of the size have been read.
        values.push_back({prefix + " Height", Dword(field.cy), nullptr, &field});
    };
    auto block = [&](const std::string& prefix, NxSize& sz, NxColorRef& color, NxLogFont& lf,
                     NxColorRef& fontColor, int32_t& justification) {
        size(prefix, sz);
        dword(prefix + " Color", &color);
        values.push_back({prefix + " Font", nullptr, &lf});
        dword(prefix + " Font Color", &fontColor);
        dword(prefix + " Justification", Dword(justification));
    };
    dword("Flowchart Background", &d.m_crefFlowchartBackground);
    block("Action Block", d.m_szActionBlock, d.m_crefActionBlock, d.m_fontActionBlock,
          d.m_crefActionBlockFont, d.m_ActionBlockJustification);
    block("Script Block", d.m_szScriptBlock, d.m_crefScriptBlock, d.m_fontScriptBlock,
          d.m_crefScriptBlockFont, d.m_ScriptBlockJustification);
    // The settings name differs from the field name here. Values already stored are found only
    // under this string, so renaming it to match the field would lose them.
    block("Sync Block", d.m_szCheckpointBlock, d.m_crefCheckpointBlock, d.m_fontCheckpointBlock,
          d.m_crefCheckpointBlockFont, d.m_CheckpointBlockJustification);
    block("Condition Block", d.m_szConditionBlock, d.m_crefConditionBlock, d.m_fontConditionBlock,
          d.m_crefConditionBlockFont, d.m_ConditionBlockJustification);
    block("Continue Block", d.m_szContinueBlock, d.m_crefContinueBlock, d.m_fontContinueBlock,
          d.m_crefContinueBlockFont, d.m_ContinueBlockJustification);
    dword("Action Connection Color", &d.m_crefActionConnection);
    dword("Script Connection Color", &d.m_crefScriptConnection);
    dword("True Connection Color", &d.m_crefTrueConnection);
    dword("False Connection Color", &d.m_crefFalseConnection);
    size("Text", d.m_szText);
    values.push_back({"Text Font", nullptr, &d.m_fontText});
    dword("Text Font Color", &d.m_crefText);
    dword("Text Justification", Dword(d.m_TextJustification));
    dword("Grid Color", &d.m_crefGrid);
    dword("Grid Display", Dword(d.m_bDisplayGrid));
    dword("Block Number Display", Dword(d.m_bDisplayBlockNumbers));
    dword("Smooth Scrolling", Dword(d.m_bSmoothScrolling));
    return values;
}

// Both directions must keep this one order. A group takes 80 bytes: 8 for the size, 4 for the
// colour, 60 for the font, 4 for the font colour and 4 for the justification.
void SerializeGroup(NxArchive& ar, NxSize& size, NxColorRef& color, NxLogFont& font, NxColorRef& fontColor,
                    int32_t& justification) {
    if (ar.IsStoring())
        ar << size << color << font << fontColor << justification;
    else
        ar >> size >> color >> font >> fontColor >> justification;
}

// Builds the element names from the group name: "ActionBlock" gives m_szActionBlock,
// m_crefActionBlock, m_fontActionBlock and m_crefActionBlockFont. The text fields have no block
// colour and do not fit this pattern, so Serialize dumps them one by one.
void DumpGroup(const char* name, const NxSize& size, const NxColorRef& color, const NxLogFont& font,
               const NxColorRef& fontColor, const int32_t& justification) {
    const std::string group(name);
    NxXmlDump::WriteElement(&size, "m_sz" + group);
    NxXmlDump::WriteField(&color, "m_cref" + group);
    NxXmlDump::WriteElement(&font, "m_font" + group);
    NxXmlDump::WriteField(&fontColor, "m_cref" + group + "Font");
    NxXmlDump::WriteField(&justification, group + "Justification");
}

} // namespace

// The bold 13-pixel Arial of every group, as the font made from it reports itself back.
NxLogFont NxLumenDefaultsValues::FactoryFont() {
    NxLogFont font;
    // A negative height asks for the character height, not the cell height, as usual for GDI
    // fonts.
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfOutPrecision = 4;
    font.lfClipPrecision = 0x20;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 4;
    // Six bytes are the five letters and the terminating zero.
    std::memcpy(font.lfFaceName, "Arial", 6);
    return font;
}

NxLumenDefaults::NxLumenDefaults(int kind) {
    m_DefaultsKind = kind;
}

NxLumenDefaults& NxLumenDefaults::operator=(const NxLumenDefaults& other) {
    // The assignment below copies the whole value part, the kind included, so the target's kind is
    // set aside first and put back afterwards.
    const int32_t kind = m_DefaultsKind;
    static_cast<NxLumenDefaultsValues&>(*this) = other;
    m_DefaultsKind = kind;
    return *this;
}

NxLumenDefaults::~NxLumenDefaults() = default;

int NxLumenDefaults::EditDefaults() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return 0;
    // The dialog works on a copy: Cancel leaves the record as it was.
    NxLumenDefaults copy(*this);
    // Any answer but 1 counts as cancelled. The copy was made by the copy constructor, so it shows
    // the hook the real kind of the record.
    if (app->GetUiHooks().Charts().EditDefaults(copy) != 1)
        return 0;
    *this = copy;
    // Only the program-wide record lives in the settings; the records of documents change in
    // memory only.
    if (m_DefaultsKind == application)
        WriteToRegistry(app->GetSettings());
    return 1;
}

// Used only for records of schema 1 and 2. The script and checkpoint sizes are left out because
// such records do not contain them. A size of 100 x 50 becomes 96 x 48.
void NxLumenDefaults::RoundSizesToGrid() {
    for (NxSize* size : {&m_szActionBlock, &m_szConditionBlock, &m_szContinueBlock, &m_szText})
        *size = NxGrid::AlignSize(*size);
}

void NxLumenDefaults::Serialize(NxArchive& ar) {
    // Storing keeps this value, so the schema tests below let every part be written. If a new
    // schema is added, this number and the one in NX_IMPLEMENT_SERIAL must change together.
    uint32_t schema = 6;
    if (ar.IsLoading())
        schema = ar.GetObjectSchema();
    if (ar.IsStoring())
        ar << m_DefaultsKind << m_crefFlowchartBackground;
    else
        ar >> m_DefaultsKind >> m_crefFlowchartBackground;
    SerializeGroup(ar, m_szActionBlock, m_crefActionBlock, m_fontActionBlock, m_crefActionBlockFont,
                   m_ActionBlockJustification);
    SerializeGroup(ar, m_szConditionBlock, m_crefConditionBlock, m_fontConditionBlock,
                   m_crefConditionBlockFont, m_ConditionBlockJustification);
    SerializeGroup(ar, m_szContinueBlock, m_crefContinueBlock, m_fontContinueBlock, m_crefContinueBlockFont,
                   m_ContinueBlockJustification);
    if (ar.IsStoring()) {
        ar << m_crefActionConnection << m_crefTrueConnection << m_crefFalseConnection << m_szText
           << m_fontText << m_crefText << m_TextJustification << m_crefGrid << m_bDisplayGrid
           << m_bDisplayBlockNumbers << m_bSmoothScrolling;
    } else {
        ar >> m_crefActionConnection >> m_crefTrueConnection >> m_crefFalseConnection >> m_szText >>
            m_fontText >> m_crefText >> m_TextJustification >> m_crefGrid >> m_bDisplayGrid >>
            m_bDisplayBlockNumbers;
        // Records before schema 4 end here, after 348 bytes; reading on would run past the record.
        // Smooth scrolling then keeps the value it had.
        if (schema >= 4)
            ar >> m_bSmoothScrolling;
    }
    // Later additions stand at the end, so the layout of the older parts never shifts. Schema 4
    // ends at 352 bytes; the script group and its connection colour add 84, giving 436 for schema
    // 5, and the checkpoint group adds 80, giving 516 for schema 6.
    if (schema >= 5) {
        SerializeGroup(ar, m_szScriptBlock, m_crefScriptBlock, m_fontScriptBlock, m_crefScriptBlockFont,
                       m_ScriptBlockJustification);
        if (ar.IsStoring())
            ar << m_crefScriptConnection;
        else
            ar >> m_crefScriptConnection;
    }
    if (schema >= 6)
        SerializeGroup(ar, m_szCheckpointBlock, m_crefCheckpointBlock, m_fontCheckpointBlock,
                       m_crefCheckpointBlockFont, m_CheckpointBlockJustification);
    if (ar.IsLoading()) {
        // Rounding waits until all fields are read, since it works on the sizes just loaded.
        if (schema <= 2)
            RoundSizesToGrid();
        return;
    }
    NxXmlDump::OpenObject("<NxLumenDefaults>");
    NxXmlDump::WriteField(&m_DefaultsKind, "m_DefaultsKind");
    NxXmlDump::WriteField(&m_crefFlowchartBackground, "m_crefFlowchartBackground");
    DumpGroup("ActionBlock", m_szActionBlock, m_crefActionBlock, m_fontActionBlock, m_crefActionBlockFont,
              m_ActionBlockJustification);
    DumpGroup("ConditionBlock", m_szConditionBlock, m_crefConditionBlock, m_fontConditionBlock,
              m_crefConditionBlockFont, m_ConditionBlockJustification);
    DumpGroup("ContinueBlock", m_szContinueBlock, m_crefContinueBlock, m_fontContinueBlock,
              m_crefContinueBlockFont, m_ContinueBlockJustification);
    NxXmlDump::WriteField(&m_crefActionConnection, "m_crefActionConnection");
    NxXmlDump::WriteField(&m_crefTrueConnection, "m_crefTrueConnection");
    NxXmlDump::WriteField(&m_crefFalseConnection, "m_crefFalseConnection");
    NxXmlDump::WriteElement(&m_szText, "m_szText");
    NxXmlDump::WriteElement(&m_fontText, "m_fontText");
    NxXmlDump::WriteField(&m_crefText, "m_crefText");
    NxXmlDump::WriteField(&m_TextJustification, "m_TextJustification");
    NxXmlDump::WriteField(&m_crefGrid, "m_crefGrid");
    NxXmlDump::WriteField(&m_bDisplayGrid, "m_bDisplayGrid");
    NxXmlDump::WriteField(&m_bDisplayBlockNumbers, "m_bDisplayBlockNumbers");
    NxXmlDump::WriteField(&m_bSmoothScrolling, "m_bSmoothScrolling");
    DumpGroup("ScriptBlock", m_szScriptBlock, m_crefScriptBlock, m_fontScriptBlock, m_crefScriptBlockFont,
              m_ScriptBlockJustification);
    NxXmlDump::WriteField(&m_crefScriptConnection, "m_crefScriptConnection");
    DumpGroup("CheckpointBlock", m_szCheckpointBlock, m_crefCheckpointBlock, m_fontCheckpointBlock,
              m_crefCheckpointBlockFont, m_CheckpointBlockJustification);
    NxXmlDump::CloseObject("</NxLumenDefaults>");
}

int NxLumenDefaults::ReadFromRegistry(const Settings& settings) {
    if (!settings.OpenKey(kRegistryKey))
        return 0;
    for (const RegistryValue& value : RegistryValues(*this)) {
        Settings::Value stored;
        if (settings.ReadValue(kRegistryKey, value.name, &stored)) {
            if (value.dword && stored.data.size() <= sizeof(uint32_t)) {
                // A stored value shorter than four bytes replaces only the low bytes, so the
                // buffer starts out with the current field, lowest byte first. With the field at
                // 0x00FFFFFF and the stored bytes 34 12, the result is 0x00FF1234.
                uint8_t bytes[4];
                for (int i = 0; i < 4; ++i)
                    bytes[i] = static_cast<uint8_t>(*value.dword >> (8 * i));
                std::memcpy(bytes, stored.data.data(), stored.data.size());
                *value.dword =
                    bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
            } else if (value.font && stored.data.size() <= sizeof(NxLogFont)) {
                // A short font value works the same way: its bytes replace the beginning of the
                // current font, and the rest stays.
                NxLogFontBytes bytes = NxLogFontToBytes(*value.font);
                std::memcpy(bytes.data(), stored.data.data(), stored.data.size());
                *value.font = NxLogFontFromBytes(bytes);
            }
        }
        // This runs even when the height itself is absent, because the width may have been read. A
        // stored width of 100 with no stored height turns the factory 96 x 48 into 100 x 48, which
        // is rounded back to 96 x 48.
        if (value.roundSize)
            *value.roundSize = NxGrid::AlignSize(*value.roundSize);
    }
    return 1;
}

int NxLumenDefaults::WriteToRegistry(Settings& settings) const {
    // RegistryValues needs a record it may modify, and this method is const, so the table points
    // into a local copy.
    NxLumenDefaults values(*this);
    // The batch lives until the method returns, so every write below happens while it is open.
    const Settings::Batch batch(settings);
    for (const RegistryValue& value : RegistryValues(values)) {
        bool written = false;
        if (value.dword) {
            written = settings.WriteDword(kRegistryKey, value.name, *value.dword);
        } else {
            const NxLogFontBytes bytes = NxLogFontToBytes(*value.font);
            written = settings.WriteBinary(kRegistryKey, value.name, bytes.data(), bytes.size());
        }
        if (!written)
            break;
    }
    return 1;
}
