#pragma once
// The explanation of a PID loop's last calculation: the equations of the loop's algorithm with
// the I/O unit's figures of the last scan, or the reason why they cannot be shown followed by
// the bare equations. Built from the I/O unit's record (192 bytes) of the loop's value record.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Algorithms 1 and 5 (velocity, type B and C), 2 and 6 (ISA), 3 and 7 (parallel), 4 and 8
// (interacting); nothing for any other algorithm (the page keeps what it shows). Lines end in
// CR LF.
std::optional<std::string> BuildPidCalculationText(int algorithm, std::span<const uint8_t, 192> xval);
