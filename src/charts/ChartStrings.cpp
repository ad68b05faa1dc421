// Texts of the charts, blocks and flowchart documents. Texts are exactly as the program shows
// them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kChartStrings[] = {
    // Face of the block number and connection label fonts.
    {242, "Arial"},
    // The chart that runs as the interrupt task.
    {375, "Interrupt"},
    // Labels of the TRUE and FALSE exits of condition blocks.
    {850, "T"},
    {851, "F"},
    // The instructions report of a chart.
    {2607, " - Instructions"},
    {2608, "Chart Block Instructions"},
    {2697, "ACTIONS"},
    {2698, "There are no action blocks in this flowchart.\r\n"},
    {2699, "CONDITIONS"},
    {2700, "There are no condition blocks in this flowchart.\r\n"},
    {2701, "CONTINUE BLOCKS"},
    {2702, "There are no continue blocks in this flowchart.\r\n"},
    {2910, "SCRIPTS"},
    {2911, "There are no VelkScript blocks in this flowchart.\r\n"},
    {3137, "SYNC BLOCKS"},
    // The block table of a compile could not be allocated.
    {2500, "Compile error: Cannot allocate memory for\nblock table in chart \""},
    // Refusals of the delete command.
    {2703, "Block zero cannot be deleted."},
    {2704, "Cannot delete block \"%s\".  It is referenced by %d Continue Block(s)."},
    // The report of invalid instruction references made while a flowchart is read.
    {2705, "Blocks Contain Invalid Instruction References"},
    {2706, " - Invalid Instruction References"},
    // The save question of a flowchart document.
    {2707, "Do you want to save changes to %s?"},
    // Opening and closing a chart document.
    {2609, "Cannot open chart %1\nbecause the file is write protected."},
    {2152,
     "There are breakpoints set in this chart.  \n\nLeaving breakpoints set in a closed chart may cause  "
     "\nundesired behavior if one is encountered while the  \nstrategy is running, as it will cause the "
     "chart to pause,  \nwhich may not be apparent since it is closed.  \n\nVelkor recommends that these "
     "breakpoints be cleared.  \n\nWould you like to clear all breakpoints in this chart?"},
    {2153,
     "This chart is in step mode or is autostepping.  \n\nLeaving a closed chart in step mode while the "
     "strategy is  \nrunning may cause undesired behavior, as the chart will not  \nautostep or execute "
     "its normal sequence of instructions.  \n\nVelkor recommends that this chart be taken out of step "
     "mode.  \n\nWould you like to take this chart out of step mode?"},
    // Our own text: blocks read without a size were given their default size.
    {61770, "%2 block(s) of %1 had no size and could not be seen. They now have the default size of "
            "their kind; save %1 to keep it."},
    // Our own text: connections read without a point were given a line between their blocks.
    {61771, "%2 connection(s) of %1 had no line and could not be seen. They now run straight "
            "between their blocks; save %1 to keep it."},
    // Watch kinds of a chart.
    {2895, "Status"},
    {2896, "Mode"},
    {2897, "Breakpoints"},
    {2904, "Block Paused At"},
    // The chart compiler.
    {800, "Compile error: Cannot open the run file\n\""},
    {802, "Cannot locate the subroutine \""},
    {803, "\"\nreferenced in the strategy.\n"},
    // Headers of printed chart and subroutine pages.
    {2501, "STRATEGY: %s\nCHART: %s\nDATE: %s  TIME: %s  PAGE: %d of %d  COLUMN: %d  ROW: %d"},
    {2510, "SUBROUTINE: %s\nDATE: %s  TIME: %s  PAGE: %d of %d  COLUMN: %d  ROW: %d"},
    // The debug bar's time since the chart paused.
    {2627, "Sec."},
    // Refusals of the breakpoint tool in a subroutine.
    {2962,
     "A breakpoint cannot be set in this subroutine. It is not referenced\nby the strategy being debugged "
     "and it has not been downloaded."},
    {2963, "A breakpoint cannot be set in this subroutine because it\nis not included by the strategy being "
           "debugged."},
};

} // namespace

NX_REGISTER_STRINGS(kChartStrings)
