#pragma once
// The "Details..." text of a mixed-I/O channel row: the point's main settings as one line of
// parts, each ending in "; " and a blank ("Enabled: YES;  Default: NO;  Feature: None;  Quality:
// YES" for a digital input). The parts follow the point's kind; a channel type whose id has
// bit 0x04000000 has no quality indicator, so its summary has no Quality part.

#include <string>

class NxDefinitionLists;
class NxIoPoint;
class NxTLMChannelDefinition;

// The summary; empty for a point of no digital or analog kind. A null channel type is shown as
// one with a quality indicator. Feature names come from the lists' digital feature definitions.
std::string NxDexPointSummary(const NxIoPoint& point, const NxTLMChannelDefinition* channelType,
                              NxDefinitionLists& lists);
