#pragma once
// Loading the lists of a container of per-kind item lists (a copy package, a chart export
// file) from an archive, checked so that damaged input cannot mix up the lists' kinds.

#include "core/NxItemListsManager.h"

#include <string>
#include <vector>

class NxArchive;

// The kinds of every list of the manager, in index order.
std::vector<NxTypeMask> ItemListKinds(const NxItemListsManager& lists);

// Loads the list that the place's mask selects from the archive, then checks it: the list must
// still be the one found for its place and share kinds with no other list (ownKinds:
// ItemListKinds before any list was loaded), and every item must be of a kind the list accepts.
// Otherwise the archive raises NxArchiveException naming the list as `which`; also when no list
// is found for the place.
NxItemListsManager::ItemList& LoadItemList(NxItemListsManager& lists, NxArchive& ar, const NxTypeMask& place,
                                           const std::vector<NxTypeMask>& ownKinds, const std::string& which);
