#pragma once
// Forward declarations of the owning list templates, for headers that hold a list by pointer.
// The default element types live here, once: a template's default argument may be given only
// in its first declaration.

class NxLumenObject;
class NxLumenItem;

template <class T = NxLumenObject> class NxLumenObjectList;
template <class T = NxLumenItem> class NxLumenItemList;
