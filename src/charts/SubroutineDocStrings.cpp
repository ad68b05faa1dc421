// Texts of the subroutine documents, their files, commands, reports and strategy-tree folders.
// Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kSubroutineDocStrings[] = {
    // Folders of a subroutine's node in the strategy tree.
    {384, "Subroutines Used"},
    {468, "Communication Handles"},
    {2817, "Passed Parameters"},
    // A subroutine document while debugging.
    {2816, "Cannot inspect subroutine parameters or variables \nunless you have stepped into the subroutine. "},
    {2824, " - Subroutine: "},
    {2825, "When in Online mode, you are not allowed to make changes to subroutines that \nhave already been "
           "downloaded.  Editing of this subroutine will be disabled. \n\nSubroutine: %s"},
    {2818, "Ext. Instruction Files Included"},
    {2819, "Variables"},
    {2820, "Numeric Variables"},
    {2821, "String Variables"},
    {2822, "Numeric Tables"},
    {2823, "String Tables"},
    {2853, "Pointer Variables"},
    {2854, "Pointer Tables"},
    // File dialogs.
    {2054, "Open Subroutine"},
    {2601, "Zel Control Subroutine Files (*.isb)|*.isb||"},
    {2602, "Create New Subroutine"},
    {2603, "Save Subroutine As"},
    // Refusals of creating, opening and saving a subroutine.
    {2056, "This name already exists. Please specify a\nunique name for the subroutine.\n"},
    {2925, "This name is reserved or an instruction.\n\nPlease specify a unique name for the subroutine.\n"},
    {751, "The subroutine name is invalid.\n\nIt must start with a letter, followed by any combination of "
          "letters, numbers, and underscores.\n"},
    {2807, "File %s is already in use. "},
    {2777, "File %s is already in use."},
    {2778, "%s was not found."},
    {2780,
     "Cannot open %s most likely because \nthe directory is write protected.  Try changing the directory "
     "privileges or copying\nthe directory to a new location on your hard drive."},
    {2809, "Cannot open subroutine %s \nbecause the file is write protected."},
    {2811, "Can't overwrite a subroutine file \nthat is currently in use. "},
    // Parameters of a subroutine that the open strategy includes were changed.
    {2810,
     "The subroutine whose parameters were just modified is \nincluded in the currently open strategy. "
     "\n\nWould you like to save the subroutine in order to update \nthe strategy with the new subroutine "
     "configuration information? \n"},
    // Confirmation of the option pages.
    {3026, "Once %s have been enabled\nfor this subroutine, they cannot be disabled later.\n\nDo you want to "
           "continue?"},
    // Reports.
    {2788, " - Cross Reference"},
    {2790, " - Database"},
    {2791, "NUMERIC VARIABLES"},
    {2792, "NAME"},
    {2793, "TYPE  "},
    {2794, "INIT."},
    {2795, "VALUE     "},
    {2797, "REF. COUNT"},
    {2798, "STRING VARIABLES"},
    {2799, "WIDTH"},
    {2800, "NUMERIC TABLES"},
    {2801, " LENGTH"},
    {2802, "STRING TABLES"},
    {2812, "Subroutine Block Instructions"},
    {2813, "Subroutine Cross References"},
    {2814, "Subroutine Database"},
    {2815, "PASSED PARAMETERS"},
    {2930, "COMMUNICATION HANDLES"},
    // The subroutine compiler.
    {2806, "Compilation error : Could not open run file. \nFile: %s"},
    // The framework's refusal of a document it could not make.
    {61700, "Failed to create empty document."},
};

} // namespace

NX_REGISTER_STRINGS(kSubroutineDocStrings)
