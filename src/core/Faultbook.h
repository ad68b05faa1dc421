#pragma once
// The error-text library: the texts of the 16-bit statuses of the communication library and of
// the control engine, and the error box that shows one. Statuses are keyed by their unsigned
// 16 bits, so -1 and 65535 are the same status. The table is ours (FaultbookTexts.cpp).

#include <cstdint>

// Writes the text of any status into text (at most size bytes, the terminating zero included;
// 200 is the size callers use): the table's text, or "Unknown error (status %d)." for a status
// the table does not hold. Answers the length written, without the zero. flags is unused (0).
int FbErrorText(uint16_t status, char* text, int size, int flags);

// Writes the table's text of a known status and its length (without the zero); nonzero when
// the status is known, 0 (text emptied, length 0) when it is not.
int FbLookupErrorText(uint16_t status, char* text, int size, int* length);

// Shows the status's text in a modal error box through the application's message service,
// followed after an empty line by the additional text when one is given. It returns when the
// box is closed; from a worker thread it blocks only that thread. flags is unused (0).
void FbShowErrorBox(uint16_t status, int flags, const char* additionalText);
