#pragma once
// Id of a node in the strategy workspace tree (0: none), as wide as the model's records keep
// it. The tree hands the ids out; the model only keeps them and gives them back. Never stored in
// files.

#include <cstdint>

using NxTreeHandle = uint32_t;
