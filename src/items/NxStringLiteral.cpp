/*
 * Holds the bytes of a string operand and guards the way they reach controller code. Typed text is
 * decoded and checked before it replaces the value, while SetValue takes bytes unchecked, so the
 * code generator has its own check to call before writing. Both checks use the same test on the
 * text up to the first zero byte.
 */
#include "items/NxStringLiteral.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

NX_IMPLEMENT_SERIAL(NxStringLiteral, NxLumenItem, 2 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(3, NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringLiteral, 0), NxStringLiteral);

namespace {

std::unique_ptr<NxLumenItem> CreateStringLiteral(int isGlobal) {
    return std::make_unique<NxStringLiteral>(isGlobal);
}

// Code that knows only the value side (instruction paste) makes literals through this factory.
const bool g_factoryInstalled = (NxStringLiteralValue::SetFactory(&CreateStringLiteral), true);

} // namespace

NxStringLiteral::NxStringLiteral(int isGlobal) : NxLumenItem(isGlobal) {}

// Both bases are named because a hand-written copy constructor would otherwise default-construct
// them. A new member must be added here and in CopyFrom.
NxStringLiteral::NxStringLiteral(const NxStringLiteral& other)
    : NxLumenItem(other), NxStringLiteralValue(other), m_value(other.m_value) {}

void NxStringLiteral::CopyFrom(const NxStringLiteral& other) {
    if (this == &other)
        return;
    // The qualified call matters: a plain assignment to *this would enter this class's operator=,
    // which calls CopyFrom again without end.
    NxLumenItem::operator=(other);
    m_value = other.m_value;
}

NxStringLiteral::~NxStringLiteral() = default;

void NxStringLiteral::Serialize(NxArchive& ar) {
    // The schema is read (it must be, before the next class record) and not otherwise used.
    if (ar.IsLoading())
        ar.GetObjectSchema();
    // The same four steps serve loading and storing, so the value precedes the item part in both
    // directions.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxVintraString));
    m_value.Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

std::unique_ptr<NxLumenItem> NxStringLiteral::Clone() const {
    return std::make_unique<NxStringLiteral>(*this);
}

bool NxStringLiteral::SetFromEscapedText(const NxLumenString& text) {
    // Decoding goes into a local value, so either refusal below leaves m_value as it was.
    NxVintraString decoded;
    if (!decoded.SetFromEscapedText(text))
        return false;
    NxLumenString valueText;
    decoded.ToString(valueText);
    // Only the text before the first zero byte is tested: A\00\22 decodes to A, a zero and a
    // quote, and passes as "A". All three bytes are then stored.
    if (!IsValidValueText(valueText))
        return false;
    m_value = decoded;
    return true;
}

NxLumenString NxStringLiteral::GetValueText() const {
    NxLumenString text;
    m_value.ToString(text);
    return text;
}

bool NxStringLiteral::IsValidValueText(const NxLumenString& text) {
    return NxControllerText::IsQuotableText(text);
}

bool NxStringLiteral::CheckValueForControllerCode() const {
    const NxLumenString text = GetValueText();
    if (IsValidValueText(text))
        return true;
    NxLumenString shown;
    // The message shows the escaped form, because the refused text may hold characters that cannot
    // be displayed.
    shown.AssignEscaped(m_value);
    NxControllerText::ReportUnsafeText(NxLumenString(NxFormat("The string literal \"%s\"", shown.c_str())));
    return false;
}
