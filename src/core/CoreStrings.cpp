// Texts of the object model, the strategy database and the definitions, and the labels of the
// report header. Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kCoreStrings[] = {
    // Tree folders and first chart.
    {217, "Variables"},
    {374, "Powerup"},

    // Kind texts of variables and tables.
    {903, "Integer 32 Table"},
    {904, "Float Table"},
    {905, "String Table"},
    {906, "Integer 32"},
    {907, "Float"},
    {908, "String"},
    {909, "Down Timer"},
    {910, "Timer Table"},
    {911, "Pointer"},
    {912, "Pointer Table"},
    {913, "Up Timer"},
    {914, "Integer 64"},
    {915, "Integer 64 Table"},
    {958, "Communication Handle"},

    // Default block name, followed by the block id.
    {1150, "Block "},

    // Status texts while the database report walks the item lists.
    {1252, "Processing Numeric Variables"},
    {1253, "Processing String Variables"},
    {1254, "Processing Numeric Tables"},
    {1255, "Processing String Tables"},
    {1256, "Processing I/O Units"},
    {1257, "Processing Analog Points"},
    {1258, "Processing Digital Points"},
    {1259, "Processing PID Loops"},
    {1260, "Processing Event/Reactions"},
    {1261, "Processing Charts"},
    {1262, "Processing Pointer Variables"},
    {1263, "Processing Pointer Tables"},
    {1264, "Processing String Variables"},

    // Definition files that fail to load at start-up.
    {2067, "Fatal Error: Unable to load I/O unit interface definitions."},
    {2068, "Fatal Error: Unable to load analog input definitions."},
    {2069, "Fatal Error: Unable to load analog output definitions."},
    {2070, "Fatal Error: Unable to load digital input definitions."},
    {2071, "Fatal Error: Unable to load digital output definitions."},
    {2072, "Fatal Error: Unable to load digital input feature definitions."},
    {2073, "Fatal Error: Unable to load digital output feature definitions."},
    {2082, "Fatal Error: Unable to load type mask definitions."},
    {2083, "Fatal Error: Unable to load action definitions."},
    {2084, "Fatal Error: Unable to load condition definitions."},
    {2085, "Fatal Error: Unable to load action group definitions."},
    {2086, "Fatal Error: Unable to load condition group definitions."},
    {2159, "Fatal Error: Unable to load trelm module definitions."},

    // Regenerating reference counts.
    {2135, "Processing I/O Units"},
    {2139, "Processing Chart: "},
    {2154, "Regenerating Reference Counts"},
    {2155, "Clearing Old Reference Counts"},
    {2156, "Processing Instructions"},

    // Instruction printouts and cross references.
    {2453, "OPERAND NOT FOUND (id=%d, type=%s)"},
    {2633, "Chart Referenced"},
    {2634, "Block Referenced"},
    {2635, "Instruction"},
    {2636, " - Not referenced."},
    {2637, "Sub: "},
    {2638, "Block: "},
    {2639, "Block Id: "},

    // Tag database bridge.
    {2640, "Couldn't allocate array for control engines in OpenStrategyFile()."},
    {2641, "Couldn't allocate memory for Item List in GetItemListFromDbDude(). "},
    {2642, "Call to AllocateItem() failed in GetItemListFromDbDude(). "},

    // Control engine download files.
    {2567, "Could not find the compiled strategy run file: "},
    {2752, "Can't find download file:\n%s"},

    // Report header labels.
    {2766, "TITLE:    "},
    {2767, "STRATEGY: "},
    {2768, "CHART:    "},
    {2769, "SUBROUTINE: "},
    {2770, "DATE:     "},
    {2771, "  TIME: "},

    // Extension instructions whose operand count changed.
    {2834, "%s  Block %d: Instruction \"%s\"\r\nThis instruction is defined in \"%s\"\r\n\n"},

    // Duplicate id repair.
    {2848, "Objects with duplicate id's were found and fixed.   \n\nVelkor suggests that you check all "
           "instructions in this   \nstrategy to verify that they contain the correct parameters."},
    {2849, "Objects with duplicate id's were found and fixed.   \n\nVelkor suggests that you check all "
           "instructions in subroutine   \n\"%s\" to verify that they contain the correct parameters."},

    // Start-up check of the tag database library.
    {3111,
     "The system has loaded the wrong version of tagvault.dll.\n\n%s was loaded but %s was expected. The "
     "version must match\nfor Zel Control to continue loading.\n\nReinstall Zel Control and try again."},
};

NX_REGISTER_STRINGS(kCoreStrings)

} // namespace
