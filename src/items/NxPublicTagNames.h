#pragma once
// The grammar of public tag names and the one way names reach the application's public tag
// list (compile pass 8).
//
// A name is a kind prefix, "." and the item's name, for a table an index part in square
// brackets, for a bit view "." and the bit number, and last ".rw" when it is writable:
//   "f32.%s" "i32.%s" "i32b.%s" "i32bp.%s.%d" "i64.%s" "i64bp.%s.%d" "s.%s" "t.%s"
//   "f32t.%s[%d-%d]" "f32te.%s[%d]"
//   "i32t.%s[%d-%d]" "i32te.%s[%d]" "i32tbe.%s[%d]" "i32tebp.%s[%d].%d"
//   "i64t.%s[%d-%d]" "i64te.%s[%d]" "i64tebp.%s[%d].%d"
//   "st.%s[%d-%d]" "stte.%s[%d]" "aio.%s" "dio.%s"

#include "core/NxLumenString.h"

enum class NxPublicTagForm {
    FloatVariable,
    Integer32Variable,
    Integer32Boolean,
    Integer32Bit,
    Integer64Variable,
    Integer64Bit,
    StringVariable,
    Timer, // never writable: ".rw" is not appended whatever is asked
    FloatTableRange,
    FloatTableElement,
    Integer32TableRange,
    Integer32TableElement,
    Integer32TableBooleanElement,
    Integer32TableElementBit,
    Integer64TableRange,
    Integer64TableElement,
    Integer64TableElementBit,
    StringTableRange,
    StringTableElement,
    AnalogPoint,
    DigitalPoint,
};

// The name of the form for the item name. first is the range's first index or the element,
// last the range's last index, bit the bit number; arguments the form does not use are
// ignored.
NxLumenString NxFormatPublicTagName(NxPublicTagForm form, const NxLumenString& itemName, bool writable,
                                    int first = 0, int last = 0, int bit = 0);

// Appends the name to the application's public tag list and raises the list's longest length
// to the name's length when it is longer. Does nothing without an application object.
void NxAddPublicTagName(const NxLumenString& tagName);
