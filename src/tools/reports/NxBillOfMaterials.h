#pragma once
// The bill of materials: the brains and modules the strategy's I/O units describe, counted
// against the hardware definitions.

class CStrategyDoc;

// Counts the hardware, writes the parts list and shows it; Cancel closes it unseen.
//
// One physical brain is counted once: units on one serial port whose addresses fall in one
// address block of their unit type are one brain, and network units with one host name (or,
// without one, one IP address) are one brain. An address block of size 0 counts as 1.
void PrintBillOfMaterials(CStrategyDoc& strategy);
