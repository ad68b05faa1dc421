#pragma once
// The value of a string literal item, as code that does not know the string literal class sees
// it: the instruction walks show a literal's text and make new literals when instructions are
// pasted.
//
// The string literal item class (NxStringLiteral) derives from NxLumenItem and from this
// interface, and installs its factory once (SetFactory). Until one is installed no string
// literal can be made, and no archive holding one can be read either.

#include "core/NxLumenItem.h"
#include "core/NxVintraString.h"

#include <memory>

class NxStringLiteralValue {
public:
    // Makes a new, empty string literal item with that global flag.
    using Factory = std::unique_ptr<NxLumenItem> (*)(int isGlobal);

    virtual ~NxStringLiteralValue() = default;

    virtual const NxVintraString& GetValue() const = 0;
    virtual void SetValue(const NxVintraString& value) = 0;

    // The string literal side of an item, or null when the item is no string literal.
    static const NxStringLiteralValue* Of(const NxLumenItem& item) {
        return dynamic_cast<const NxStringLiteralValue*>(&item);
    }
    static NxStringLiteralValue* Of(NxLumenItem& item) { return dynamic_cast<NxStringLiteralValue*>(&item); }

    // Installs the factory of the string literal class (null removes it).
    static void SetFactory(Factory factory);
    static Factory GetFactory();
    // A new string literal item; null while no factory is installed.
    static std::unique_ptr<NxLumenItem> Create(int isGlobal);

protected:
    NxStringLiteralValue() = default;
    NxStringLiteralValue(const NxStringLiteralValue&) = default;
    NxStringLiteralValue& operator=(const NxStringLiteralValue&) = default;
};
