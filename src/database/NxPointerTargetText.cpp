#include "database/NxPointerTargetText.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"

#include <string_view>

namespace words = NxTypeMaskWords;

namespace {

struct SignKind {
    std::string_view sign;
    NxTypeMask mask;
};

// The signs whose kind the sign alone tells; "%~" before "%".
const SignKind kSignKinds[] = {
    {"%~", NxTypeMask(0, words::kEventReactions, 0, 0, 0)},                // event/reaction
    {"%", NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh)}, // I/O unit, any kind
    {"&", NxTypeMask(0, words::kChart, 0, 0, 0)},                          // chart
    {")", NxTypeMask(0, words::kEventReactionGroup, 0, 0, 0)},             // event/reaction group
    {"|", NxTypeMask(0, words::kPidLoops, 0, 0, 0)},                       // PID loop, both kinds
    {"^", NxTypeMask(0, 0, 0, words::kNumericVariables, 0)},               // numeric variable or timer
    {"}", NxTypeMask(0, 0, 0, words::kNumericTables, 0)},                  // numeric table
    {"{", NxTypeMask(0, 0, 0, words::kStringTable, 0)},                    // string table
};

// The signs whose kind is decided by which object of the name exists: the first kind, then the second.
struct SharedSign {
    char sign;
    NxTypeMask first;
    NxTypeMask second;
};
const SharedSign kSharedSigns[] = {
    {'*', NxTypeMask(0, 0, 0, words::kStringVariable, 0),
     NxTypeMask(0, 0, 0, words::kCommunicationHandle, 0)}, // string variable, communication handle
    {'~', NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0),
     NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0)}, // analog point, digital point
};

bool ExistsInStrategy(const NxLumenString& name, const NxTypeMask& kind) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return false;
    return static_cast<bool>(app->GetDataDude().ViewItemByName(name, kind, NxScopeStrategy, -1));
}

// The kind and sign length of a text recognised by its sign; 0 when not recognised.
size_t DecodeSign(const NxLumenString& text, NxTypeMask& mask) {
    for (const SignKind& kind : kSignKinds)
        if (std::string_view(text).substr(0, kind.sign.size()) == kind.sign) {
            mask = kind.mask;
            return kind.sign.size();
        }
    for (const SharedSign& shared : kSharedSigns) {
        if (text[0] != shared.sign)
            continue;
        const NxLumenString name = text.substr(1);
        for (const NxTypeMask& kind : {shared.first, shared.second})
            if (ExistsInStrategy(name, kind)) {
                mask = kind;
                return 1;
            }
        mask = NxTypeMask();
        return 0;
    }
    return 0;
}

} // namespace

void DecodePointerTargetText(NxLumenString& text, NxTypeMask& mask) {
    if (text.empty())
        return;
    size_t removed = DecodeSign(text, mask);
    if (removed == 0) {
        const std::string_view whole(text);
        if (whole.substr(0, 4) == "PTR_") {
            mask = NxTypeMask(0, 0, 0, words::kPointer, 0);
            removed = 4;
        } else if (whole.substr(0, 5) == "PTBL_") {
            mask = NxTypeMask(0, 0, 0, words::kPointerTable, 0);
            removed = 5;
        } else if (whole.substr(0, 4) == "null") {
            text = "<null>";
            return;
        }
    }
    if (removed > 0)
        text.erase(0, removed);
}
