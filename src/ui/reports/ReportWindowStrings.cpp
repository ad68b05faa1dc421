// Texts of the report window's commands ("status text\ntip").

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kReportWindowStrings[] = {
    {32971, "Save the text document\nSave"},
    {32972, "Print the text document\nPrint"},
    {57636, "Find the specified text\nFind"},
    {57670, "Display help for current task or command\nHelp"},
};

NX_REGISTER_STRINGS(kReportWindowStrings)

} // namespace
