#pragma once
// The appearance defaults of flowcharts: background, grid, block numbers, smooth scrolling,
// and for each block kind, for text and for connections the size, colours, font and
// justification that new graphics receive. Four owners keep one record each, told apart by
// the kind: 0 the application (the program-wide defaults, kept in the settings under
// "Software\Velkor\Zel Control\Defaults"), 1 the strategy document, 2 a chart document,
// 3 a subroutine document.
//
// Sizes are kept on the 16-unit grid: a size that comes from outside (settings, records of
// schema 1 and 2) is rounded toward zero to a multiple of 16.
//
// Stored form (schema 6, after the owner's class record): see Serialize; a schema-6 record is
// 516 bytes. Older schemas leave the fields they lack as they were.

#include "platform/archive/NxObject.h"
#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"

#include <cstdint>

class Settings;

// The fields of the record with their factory values (the kind excepted), kept apart so that
// the record's assignment can copy them all at once.
struct NxLumenDefaultsValues {
    static NxLogFont FactoryFont();

    int32_t m_DefaultsKind = 2;
    NxColorRef m_crefFlowchartBackground = 0xFFFFFF;
    NxSize m_szActionBlock{96, 48};
    NxColorRef m_crefActionBlock = NxRGB(128, 192, 255);
    NxLogFont m_fontActionBlock = FactoryFont();
    NxColorRef m_crefActionBlockFont = 0;
    int32_t m_ActionBlockJustification = 1;
    NxSize m_szScriptBlock{96, 48};
    NxColorRef m_crefScriptBlock = NxRGB(255, 255, 128);
    NxLogFont m_fontScriptBlock = FactoryFont();
    NxColorRef m_crefScriptBlockFont = 0;
    int32_t m_ScriptBlockJustification = 1;
    NxSize m_szConditionBlock{96, 64};
    NxColorRef m_crefConditionBlock = NxRGB(128, 255, 192);
    NxLogFont m_fontConditionBlock = FactoryFont();
    NxColorRef m_crefConditionBlockFont = 0;
    int32_t m_ConditionBlockJustification = 1;
    NxSize m_szContinueBlock{96, 48};
    NxColorRef m_crefContinueBlock = NxRGB(192, 128, 255);
    NxLogFont m_fontContinueBlock = FactoryFont();
    NxColorRef m_crefContinueBlockFont = 0;
    int32_t m_ContinueBlockJustification = 1;
    NxSize m_szCheckpointBlock{96, 48};
    NxColorRef m_crefCheckpointBlock = NxRGB(255, 192, 128);
    NxLogFont m_fontCheckpointBlock = FactoryFont();
    NxColorRef m_crefCheckpointBlockFont = 0;
    int32_t m_CheckpointBlockJustification = 1;
    NxColorRef m_crefActionConnection = 0;
    NxColorRef m_crefScriptConnection = 0;
    NxColorRef m_crefTrueConnection = 0;
    NxColorRef m_crefFalseConnection = 0;
    NxSize m_szText{192, 128};
    NxLogFont m_fontText = FactoryFont();
    NxColorRef m_crefText = 0;
    int32_t m_TextJustification = 0;
    NxColorRef m_crefGrid = 0;
    int32_t m_bDisplayGrid = 1;
    int32_t m_bDisplayBlockNumbers = 1;
    int32_t m_bSmoothScrolling = 0;
};

class NxLumenDefaults : public NxObject, public NxLumenDefaultsValues {
    NX_DECLARE_SERIAL(NxLumenDefaults)
public:
    enum Kind : int32_t { application = 0, strategy = 1, chart = 2, subroutine = 3 };

    // The settings key of the program-wide record.
    static constexpr const char* kRegistryKey = "Software\\Velkor\\Zel Control\\Defaults";

    // Every field at its factory value, the kind as given.
    explicit NxLumenDefaults(int kind = chart);
    NxLumenDefaults(const NxLumenDefaults& other) = default;
    // Every field but the kind: the target keeps what kind of owner it is.
    NxLumenDefaults& operator=(const NxLumenDefaults& other);
    ~NxLumenDefaults() override;

    void Serialize(NxArchive& ar) override;

    // Fills the record from the settings key; 0 when the key does not exist (every field keeps
    // its value). A value that is absent or longer than its field leaves the field alone; the
    // sizes are rounded to the grid afterwards.
    int ReadFromRegistry(const Settings& settings);
    // Writes the 44 values into the settings key; the first failure stops the remaining
    // writes. Returns 1 in every case.
    int WriteToRegistry(Settings& settings) const;

    // The properties dialog on the record; 1 when confirmed (the record holds the choices), 0
    // when cancelled (unchanged).
    int EditDefaults();

private:
    void RoundSizesToGrid();
};
