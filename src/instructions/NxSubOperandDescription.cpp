/*
 * Handles the archive form, copying and database report of a subroutine operand's description, and
 * maps a parameter's kind to the kind of variable that stands for it. The pseudo name does double
 * duty: it is archived with the description, and the report uses it with the type mask to find the
 * subroutine's local variable and its reference count.
 */
#include "instructions/NxSubOperandDescription.h"

#include "core/NxLumenItem.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <optional>

namespace words = NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxSubOperandDescription, NxOperandDescription, 3 | NxVersionableSchema)

namespace {

constexpr int kStringUnknown = 2684;
constexpr int kStringName = 2687;
constexpr int kStringType = 2747;
constexpr int kStringPrompt = 2826;
constexpr int kStringRefCount = 2827;
// Given to the name and type values, which a second label follows on the same line; the prompt and
// the count end their lines and go without it.
constexpr uint32_t kEntryWidth = 52;

NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

} // namespace

void NxSubOperandDescription::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxSubOperandDescription>");
        ar << m_strOperandPseudoName << m_bSubResult;
        NxXmlDump::WriteText(&m_strOperandPseudoName, "m_strOperandPseudoName");
        NxXmlDump::WriteField(&m_bSubResult, "m_bSubResult");
    } else {
        // The flag exists from schema 3 on: an archive of schema 2 leaves it at 0, and reading it
        // there would consume bytes of the base class.
        const uint32_t schema = ar.GetObjectSchema();
        m_strOperandPseudoName = ar.ReadString();
        m_bSubResult = 0;
        if (schema >= 3)
            ar >> m_bSubResult;
    }
    // The base part follows the own fields in both directions. The closing XML tag waits until
    // after it, so that whatever the base dumps lies inside this element.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxOperandDescription));
    NxOperandDescription::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxSubOperandDescription>");
}

std::unique_ptr<NxOperandDescription> NxSubOperandDescription::Clone() const {
    return std::make_unique<NxSubOperandDescription>(*this);
}

void NxSubOperandDescription::PrintDatabaseEntry(NxRichTextDocument& report, int subroutineId) const {
    report.AppendString(NxStrings::Get(kStringName), NxRichTextDocument::bold);
    report.AppendString(m_strOperandPseudoName, NxRichTextDocument::plain, kEntryWidth);
    report.AppendString(NxStrings::Get(kStringPrompt), NxRichTextDocument::bold);
    report.AppendString(m_strPrompt, NxRichTextDocument::plain);
    report.AppendNewLine();
    report.AppendString(NxStrings::Get(kStringType), NxRichTextDocument::bold);
    report.AppendString(GetTypeName(m_TypeMask, 0), NxRichTextDocument::plain, kEntryWidth);
    report.AppendString(NxStrings::Get(kStringRefCount), NxRichTextDocument::bold);
    std::optional<int> references;
    if (NxAppDatabase* app = NxGetAppDatabase())
        // The database's lists hold several kinds; a namesake of another kind is not the variable.
        if (const NxDataDude::ItemView local = app->GetDataDude().ViewItemByName(
                m_strOperandPseudoName, m_TypeMask, NxScopeSubroutine, subroutineId);
            local && local->GetTypeMask().Intersects(m_TypeMask))
            references = local->GetReferenceCount();
    // A found variable with no references prints 0; the unknown text appears when there is no
    // database or no local of that name and kind.
    report.AppendString(references ? NxFormat("%d", *references) : NxStrings::Get(kStringUnknown),
                        NxRichTextDocument::plain);
    report.AppendNewLines(2);
}

// Compares whole masks, not single bits: kFloatLiteral alone becomes kFloatVariable, but
// kFloatLiteral together with kStringLiteral matches no row and comes back unchanged, as does a
// kind that is already a variable.
NxTypeMask GetParameterVariableMask(const NxTypeMask& parameterKind) {
    static const std::pair<uint32_t, uint32_t> kRows[] = {
        {words::kInteger32Literal, words::kInteger32Variable},
        {words::kInteger64Literal, words::kInteger64Variable},
        {words::kFloatLiteral, words::kFloatVariable},
        {words::kStringLiteral, words::kStringVariable}};
    for (const auto& [literal, variable] : kRows)
        if (parameterKind == Word3(literal))
            return Word3(variable);
    return parameterKind;
}
