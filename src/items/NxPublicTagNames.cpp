/*
 * Builds the text of a public tag name from a form, an item name and numbers, and passes finished
 * names to the application database. The two functions share no state: a name is formatted first
 * and the result is then added. Neither checks the item name or the numbers, so they go into the
 * tag as given.
 */
#include "items/NxPublicTagNames.h"

#include "database/NxAppDatabase.h"
#include "platform/text/NxFormat.h"

NxLumenString NxFormatPublicTagName(NxPublicTagForm form, const NxLumenString& itemName, bool writable,
                                    int first, int last, int bit) {
    const char* name = itemName.c_str();
    NxLumenString tag;
    // There is no default case: a form without a case of its own leaves the tag empty, or just
    // ".rw" when writable is set, so a new enumerator needs a case here.
    switch (form) {
    case NxPublicTagForm::FloatVariable:
        tag = NxFormat("f32.%s", name);
        break;
    case NxPublicTagForm::Integer32Variable:
        tag = NxFormat("i32.%s", name);
        break;
    case NxPublicTagForm::Integer32Boolean:
        tag = NxFormat("i32b.%s", name);
        break;
    case NxPublicTagForm::Integer32Bit:
        tag = NxFormat("i32bp.%s.%d", name, bit);
        break;
    case NxPublicTagForm::Integer64Variable:
        tag = NxFormat("i64.%s", name);
        break;
    case NxPublicTagForm::Integer64Bit:
        tag = NxFormat("i64bp.%s.%d", name, bit);
        break;
    case NxPublicTagForm::StringVariable:
        tag = NxFormat("s.%s", name);
        break;
    case NxPublicTagForm::Timer:
        // Returns at once to skip the suffix step after the switch; with a break, a writable timer
        // would get ".rw".
        return NxLumenString(NxFormat("t.%s", name));
    case NxPublicTagForm::FloatTableRange:
        tag = NxFormat("f32t.%s[%d-%d]", name, first, last);
        break;
    case NxPublicTagForm::FloatTableElement:
        tag = NxFormat("f32te.%s[%d]", name, first);
        break;
    case NxPublicTagForm::Integer32TableRange:
        tag = NxFormat("i32t.%s[%d-%d]", name, first, last);
        break;
    case NxPublicTagForm::Integer32TableElement:
        tag = NxFormat("i32te.%s[%d]", name, first);
        break;
    case NxPublicTagForm::Integer32TableBooleanElement:
        tag = NxFormat("i32tbe.%s[%d]", name, first);
        break;
    case NxPublicTagForm::Integer32TableElementBit:
        // For the name Flags with first 3 and bit 5 this gives "i32tebp.Flags[3].5", and
        // "i32tebp.Flags[3].5.rw" once the suffix is added.
        tag = NxFormat("i32tebp.%s[%d].%d", name, first, bit);
        break;
    case NxPublicTagForm::Integer64TableRange:
        tag = NxFormat("i64t.%s[%d-%d]", name, first, last);
        break;
    case NxPublicTagForm::Integer64TableElement:
        tag = NxFormat("i64te.%s[%d]", name, first);
        break;
    case NxPublicTagForm::Integer64TableElementBit:
        tag = NxFormat("i64tebp.%s[%d].%d", name, first, bit);
        break;
    case NxPublicTagForm::StringTableRange:
        tag = NxFormat("st.%s[%d-%d]", name, first, last);
        break;
    case NxPublicTagForm::StringTableElement:
        tag = NxFormat("stte.%s[%d]", name, first);
        break;
    case NxPublicTagForm::AnalogPoint:
        tag = NxFormat("aio.%s", name);
        break;
    case NxPublicTagForm::DigitalPoint:
        tag = NxFormat("dio.%s", name);
        break;
    }
    if (writable)
        tag += ".rw";
    return tag;
}

void NxAddPublicTagName(const NxLumenString& tagName) {
    // Without an application object the name is dropped and the caller gets no sign of it.
    if (NxAppDatabase* app = NxGetAppDatabase())
        app->AddPublicTag(tagName);
}
