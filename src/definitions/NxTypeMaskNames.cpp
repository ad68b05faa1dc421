/*
 * Translates between type masks and the display names of the loaded type-mask definitions, and
 * lists the definitions that fit a mask. The three public functions walk the application's list
 * from the front, so load order decides which definition wins and how results are ordered. Without
 * an application object they find nothing and still return normally.
 */
#include "definitions/NxTypeMaskNames.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxAppDefinitions.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "platform/text/NxNoCase.h"

namespace {

// The type-mask definitions in load order; none while no application object exists.
const NxDefinitionList<NxTypeMaskDefinition>* TypeMaskDefinitions() {
    const NxAppDefinitions* app = NxGetAppDefinitions();
    return app ? &app->GetTypeMaskDefinitions() : nullptr;
}

} // namespace

NxLumenString GetTypeName(const NxTypeMask& mask, int pointerPrefix) {
    using namespace NxTypeMaskWords;
    // Word 0 without the bit (the constructor keeps any bits, valid or not, as stored).
    const auto withoutBit = [](const NxTypeMask& m, uint32_t bit) {
        return NxTypeMask(m.GetWord(0) & ~bit, m.GetWord(1), m.GetWord(2), m.GetWord(3), m.GetWord(4));
    };
    NxTypeMask w(mask);
    // A mask that holds the plain digital input or output bit besides other kinds is named
    // after the other kinds.
    if (w.GetWord(0) & kPlainDigitalInput) {
        // A mask with only this bit keeps it, as nothing would be left to name. With both digital
        // bits, word 0 0x50000000, the input bit is dropped and 0x10000000 remains, so the mask is
        // named as output; the else branch is then not reached.
        if (withoutBit(w, kPlainDigitalInput).IsNonEmpty())
            w = withoutBit(w, kPlainDigitalInput);
    } else if ((w.GetWord(0) & kPlainDigitalOutput) && withoutBit(w, kPlainDigitalOutput).IsNonEmpty()) {
        w = withoutBit(w, kPlainDigitalOutput);
    }

    NxLumenString text;
    // Added before the search, so the prefix stands alone when no definition matches.
    if (pointerPrefix && (w.GetWord(3) & kPointer))
        text = "Pointer to ";
    if (const auto* definitions = TypeMaskDefinitions()) {
        for (size_t i = 0; i < definitions->GetCount(); ++i) {
            const NxTypeMaskDefinition& definition = *definitions->GetAt(i);
            // One shared bit is enough, and the search stops there: a mask of several kinds gets
            // the name of the earliest loaded match only.
            if (definition.GetTypeMask().Intersects(w)) {
                text += definition.GetName();
                break;
            }
        }
    }
    return text;
}

NxTypeMask TypeMaskFromDefinitionName(const NxLumenString& name) {
    if (const auto* definitions = TypeMaskDefinitions()) {
        for (size_t i = 0; i < definitions->GetCount(); ++i) {
            const NxTypeMaskDefinition& definition = *definitions->GetAt(i);
            if (NxEqualsNoCase(definition.GetName(), name))
                return definition.GetTypeMask();
        }
    }
    return NxTypeMask();
}

int ListMatchingTypes(const NxTypeMask& mask, std::vector<NxTypeMask>& masks,
                      std::vector<NxLumenString>& names, uint32_t filter) {
    const auto* definitions = TypeMaskDefinitions();
    if (!definitions)
        return 0;
    int count = 0;
    for (size_t i = 0; i < definitions->GetCount(); ++i) {
        const NxTypeMaskDefinition& definition = *definitions->GetAt(i);
        if (!definition.GetTypeMask().Intersects(mask))
            continue;
        const uint32_t flags = definition.GetFlags();
        // Flags 0x6 pass a filter of 0x2 but not one of 0x1; flags 0 pass even a filter of 0.
        if (flags != 0 && (flags & filter) == 0)
            continue;
        // Both vectors grow together, so entries added by one call pair up by position if the
        // vectors had equal length before it.
        masks.push_back(definition.GetTypeMask());
        names.push_back(definition.GetName());
        ++count;
    }
    return count;
}
