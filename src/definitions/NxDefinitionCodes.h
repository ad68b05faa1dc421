#pragma once
// Definition codes as they enter the model. Points and serial channels name their hardware
// type by a definition code. Older strategies and tag database files use small decimal codes;
// the current model uses channel type ids whose top bits give the direction and the signal
// kind (0x40000000 input, 0x80000000 output, 0x10000000 digital, 0x20000000 analog). The
// normalisations map the old codes to the current ones wherever a code is read, built or
// copied; they are pure lookups, and a second application changes nothing (no new code is an
// old one). The channel helpers convert a channel number to and from its module position.

#include <cstdint>

// The module definition ids that were merged or renumbered (1000 becomes 1003, 2012 becomes
// 2011...): renumbers the code in place and answers true; false and the code unchanged for
// any other code. Both NormalizeDefinitionCode and the I/O units' NormalizeModuleCode start
// with it.
bool RenumberMergedDefinitionId(int32_t& code);

// Replaces an old point definition code by the current one (the 212 codes of the table);
// any other code stays.
void NormalizeDefinitionCode(int32_t& code);

// Serial channel codes 10 to 18 become 0x08000026 to 0x0800002E; any other code stays.
void NormalizeSerialChannelCode(int32_t& code);

// quotient = value / divisor and remainder = value % divisor, truncating toward zero. A
// divisor of 0 gives false and both results 0.
bool DivideWithRemainder(int value, int divisor, int& quotient, int& remainder);

// a × b + c.
int MultiplyAdd(int a, int b, int c);

// The channel with the same module and place in its module under another module width:
// (channel / channelsPerModule) × newChannelsPerModule + channel % channelsPerModule. With 4
// as the new width it is the four-per-module channel of the tag database file. -1 when
// channelsPerModule is 0.
int ToLegacyChannel(int channel, int channelsPerModule, int newChannelsPerModule);
