/*
 * Implements what every variable kind shares: scope, init kind and public-access flags, their
 * storage, their texts, and the helpers that produce controller code and public tag names. Scope
 * and init kind depend on each other, and SetScope and SetInitKind keep the pair consistent. Value
 * kinds pass their words and value to WriteValueVariableCode, which picks the line for the pass
 * and sends it through EmitControllerCode, where the name is checked before anything is written.
 * In the code and tag functions 0 means failure, while 1 also covers the case of nothing to do.
 */
#include "items/NxLumenVariable.h"

#include "core/MessageService.h"
#include "core/NxRecordBytes.h"
#include "core/NxRichTextDocument.h"
#include "core/NxSubroutineParameters.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxLumenVariable, NxLumenItem, 3 | NxVersionableSchema)

namespace {

// Objects stored before the public-access flags existed have a lower schema.
constexpr uint32_t kSchemaWithPublicAccess = 3;
constexpr int kLabelWidth = 16;

} // namespace

NxLumenVariable::NxLumenVariable(bool isGlobal, int scope, int initKind)
    : NxLumenItem(isGlobal ? 1 : 0), m_nScope(scope), m_nInitKind(initKind) {}

// Scope and init kind are taken as stored, without the pairing rules of SetScope and SetInitKind.
// The type text is not read here.
NxLumenVariable::NxLumenVariable(std::span<const uint8_t> record)
    : NxLumenItem(record), m_nScope(NxRecordBytes::GetInt32(record, kRecordScopeOffset)),
      m_nInitKind(NxRecordBytes::GetInt32(record, kRecordInitKindOffset)),
      m_bPublicAccess(NxRecordBytes::GetInt32(record, kRecordPublicAccessOffset)),
      m_bPublicAccessWrites(NxRecordBytes::GetInt32(record, kRecordPublicAccessWritesOffset)) {}

NxLumenVariable::~NxLumenVariable() = default;

void NxLumenVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // These fields precede the item part in the archive, and the loading branch must read them
        // in the same order.
        ar << m_strTypeText << m_nScope << m_nInitKind << m_bPublicAccess << m_bPublicAccessWrites;
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    std::string typeText;
    ar >> typeText >> m_nScope >> m_nInitKind;
    m_strTypeText = std::move(typeText);
    // An older object has no flags in the archive, so reading them would consume bytes of the item
    // part that follows. The flags then keep the values the object already had.
    if (schema >= kSchemaWithPublicAccess)
        ar >> m_bPublicAccess >> m_bPublicAccessWrites;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

void NxLumenVariable::ToRecord(std::span<uint8_t> record) const {
    NxLumenItem::ToRecord(record);
    NxRecordBytes::PutInt32(record, kRecordScopeOffset, m_nScope);
    NxRecordBytes::PutInt32(record, kRecordInitKindOffset, m_nInitKind);
    NxRecordBytes::PutInt32(record, kRecordPublicAccessOffset, m_bPublicAccess);
    NxRecordBytes::PutInt32(record, kRecordPublicAccessWritesOffset, m_bPublicAccessWrites);
}

// Answers 1 so that a kind with no code of its own does not count as a failed write.
int NxLumenVariable::WriteControllerCode(NxTextFileWriter&, int) {
    return 1;
}

NxInspectionWindow* NxLumenVariable::Inspect() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetUiHooks().Variables().OpenVariableInspect(*this) : nullptr;
}

// A derived kind has to override this, as NxLumenTable does, or its copy would be cut down to the
// plain variable part.
std::unique_ptr<NxLumenItem> NxLumenVariable::Clone() const {
    return std::make_unique<NxLumenVariable>(*this);
}

int NxLumenVariable::GetWatchTypes(std::vector<NxWatchType>& types) {
    // The entry is appended, so whatever the caller already has in the vector stays there.
    types.push_back(NxWatchType{1, NxLumenString("Value")});
    return 1;
}

void NxLumenVariable::FormatExportFields(NxLumenString& out) const {
    out.clear();
}

void NxLumenVariable::GetInitializeValueText(NxLumenString& out) const {
    out.clear();
}

NxLumenString NxLumenVariable::GetTypeText() const {
    return m_strTypeText;
}

// The redundant argument changes only the persistent text. NotInitialized and unknown kinds give
// an empty text.
void NxLumenVariable::GetInitKindText(NxLumenString& out, int redundant) const {
    switch (m_nInitKind) {
    case NxInitKind::OnDownload:
        out = "Download";
        break;
    case NxInitKind::OnRun:
        out = "Run";
        break;
    case NxInitKind::Subroutine:
        out = "Subroutine";
        break;
    case NxInitKind::Persistent:
        out = redundant ? "Persistent/Redundant" : "Persistent";
        break;
    default:
        out.clear();
        break;
    }
}

// Subroutine and NotInitialized have no keyword and clear the output, so a caller that puts this
// in a column has to cope with an empty one.
void NxLumenVariable::GetInitKindKeyword(NxLumenString& out) const {
    switch (m_nInitKind) {
    case NxInitKind::OnDownload:
        out = "ON_DOWNLOAD";
        break;
    case NxInitKind::OnRun:
        out = "ON_RUN";
        break;
    case NxInitKind::Persistent:
        out = "PERSISTENT";
        break;
    default:
        out.clear();
        break;
    }
}

// Id, description and initial value take no part in the comparison. A kind with more to compare
// calls this first and then adds its own test, as NxLumenTable does with the length.
bool NxLumenVariable::IsEqualTo(const NxLumenVariable& other) const {
    return m_strName == other.m_strName && m_strTypeText == other.m_strTypeText &&
           m_nScope == other.m_nScope && m_nInitKind == other.m_nInitKind &&
           m_bPublicAccess == other.m_bPublicAccess && m_bPublicAccessWrites == other.m_bPublicAccessWrites;
}

void NxLumenVariable::PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const {
    NxLumenString scopeText;
    GetScopeText(scopeText);
    NxLumenString initKindText;
    GetInitKindText(initKindText, /*redundant=*/0);
    NxLumenString valueText;
    GetInitializeValueText(valueText);
    const NxLumenString typeName = GetTypeName(m_TypeMask, /*pointerPrefix=*/1);
    // extraLines is inserted as it stands between TYPE and SCOPE, so text that is not empty must
    // end with its own line break or SCOPE would run on in the same line.
    out = NxFormat("%-*s %s\n%-*s %s\n%-*s %s\n%s%-*s %s\n%-*s %s\n%-*s %s\n", kLabelWidth,
                   "NAME:", m_strName.c_str(), kLabelWidth, "DESCRIPTION:", m_strDescription.c_str(),
                   kLabelWidth, "TYPE:", typeName.c_str(), extraLines.c_str(), kLabelWidth,
                   "SCOPE:", scopeText.c_str(), kLabelWidth, "INITIALIZED:", initKindText.c_str(),
                   kLabelWidth, "INITIAL VALUE:", valueText.c_str());
}

void NxLumenVariable::FormatDatabaseReportLine(NxRichTextDocument&, int) const {}

// Moves the variable to a scope and adjusts the init kind to one that SetInitKind would accept
// there. A persistent variable made Global becomes OnDownload, while one set to OnRun keeps its
// kind. A chart variable that is NotInitialized also becomes OnDownload when made Global, because
// only Chart allows that kind.
bool NxLumenVariable::SetScope(int scope) {
    switch (scope) {
    case NxVariableScope::Global:
        if (m_nInitKind != NxInitKind::OnDownload && m_nInitKind != NxInitKind::OnRun)
            m_nInitKind = NxInitKind::OnDownload;
        SetGlobal(/*isGlobal=*/1);
        break;
    case NxVariableScope::GlobalPersistent:
        m_nInitKind = NxInitKind::Persistent;
        SetGlobal(/*isGlobal=*/1);
        break;
    case NxVariableScope::Chart:
        if (m_nInitKind != NxInitKind::OnDownload && m_nInitKind != NxInitKind::OnRun &&
            m_nInitKind != NxInitKind::NotInitialized)
            m_nInitKind = NxInitKind::OnDownload;
        SetGlobal(/*isGlobal=*/0);
        break;
    case NxVariableScope::Subroutine:
        m_nInitKind = NxInitKind::Subroutine;
        SetGlobal(/*isGlobal=*/0);
        break;
    default:
        return false;
    }
    // The scope is stored only after the switch has accepted it, so an unknown value returns false
    // with scope, init kind and global flag unchanged.
    m_nScope = scope;
    return true;
}

// Checks the kind against the current scope and never changes the scope, so a caller that sets
// both must call SetScope first. GlobalPersistent accepts only Persistent and Subroutine only
// Subroutine; a refused kind leaves the old one in place.
bool NxLumenVariable::SetInitKind(int kind) {
    bool accepted = false;
    switch (kind) {
    case NxInitKind::OnDownload:
    case NxInitKind::OnRun:
        accepted = m_nScope == NxVariableScope::Global || m_nScope == NxVariableScope::Chart;
        break;
    case NxInitKind::NotInitialized:
        accepted = m_nScope == NxVariableScope::Chart;
        break;
    case NxInitKind::Subroutine:
        accepted = m_nScope == NxVariableScope::Subroutine;
        break;
    case NxInitKind::Persistent:
        accepted = m_nScope == NxVariableScope::GlobalPersistent;
        break;
    default:
        break;
    }
    if (accepted)
        m_nInitKind = kind;
    return accepted;
}

bool NxLumenVariable::SetLastRepresentationNumber(uint32_t number) {
    // 0 is refused and the stored number stays as it was.
    if (number == 0)
        return false;
    m_dwLastRepresentationNumber = number;
    return true;
}

void NxLumenVariable::GetScopeText(NxLumenString& out) const {
    switch (m_nScope) {
    case NxVariableScope::Global:
    case NxVariableScope::GlobalPersistent:
        out = "Global";
        break;
    case NxVariableScope::Subroutine:
        // Ids below -1 belong to passed parameters; the code writers and
        // ResolveSubroutineParameter rely on the same rule.
        out = m_Id < -1 ? "Subroutine Passed Parameter" : "Subroutine Local";
        break;
    default:
        out = "Unknown";
        break;
    }
}

int NxLumenVariable::AddNewWithDialog(const NxTypeMask& allowedKinds, int scope, int owningDocumentId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return -1;
    int id = -1;
    // The leading 1 and the id -1 ask for a new variable, where EditWithDialog passes 0 and its
    // own id. The dialog hands back the id through the last argument, which counts only after
    // IDOK; a cancel answers -1, as does a call without an application.
    if (app->GetUiHooks().Variables().RunEditVariableDialog(1, -1, allowedKinds, scope, owningDocumentId,
                                                            id) != IDOK)
        return -1;
    return id;
}

int NxLumenVariable::EditWithDialog() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return -1;
    int id = -1;
    if (app->GetUiHooks().Variables().RunEditVariableDialog(0, m_Id, m_TypeMask, m_nScope,
                                                            m_IdOfOwningDocument, id) != IDOK)
        return -1;
    return id;
}

// Starts from the security value and adds flag bits to it. The persistent bit follows the pass,
// not the scope, so callers must already have matched the two. The download bit follows the init
// kind, and a caller can hold it back with withInitFlag.
int32_t NxLumenVariable::DeclarationFlagWord(int pass, bool withInitFlag) const {
    uint32_t flags = m_bySecurity;
    if (pass == NxControllerPass::PersistentDeclarations)
        flags |= kFlagPersistent;
    if (withInitFlag && m_nInitKind == NxInitKind::OnDownload)
        flags |= kFlagInitOnDownload;
    return static_cast<int32_t>(flags);
}

int NxLumenVariable::ResolveSubroutineParameter(uint32_t literalKind) const {
    const NxAppDatabase* app = NxGetAppDatabase();
    const NxSubroutineParameters* parameters =
        app ? app->FindSubroutineParameters(m_IdOfOwningDocument) : nullptr;
    if (!parameters)
        return -1;
    const int count = parameters->GetParameterCount();
    // Parameter ids count down from -2, with the last parameter at -2. With 3 parameters, id -2
    // gives position 2, -3 gives 1 and -4 gives 0. Id -5 gives -1 and id -1 gives 3, and both are
    // refused by the range test.
    const int position = count + m_Id + 1;
    if (position < 0 || position >= count)
        return -1;
    // The whole mask must equal the literal kind; a mask with further bits set answers 0. Answers
    // are 1 for a match, 0 for another kind and -1 when the parameter cannot be resolved.
    return parameters->GetParameterMask(position) == NxTypeMask(0, 0, 0, literalKind, 0) ? 1 : 0;
}

NxLumenString NxLumenVariable::GetInitKindAbbreviation() const {
    switch (m_nInitKind) {
    case NxInitKind::OnDownload:
        return NxLumenString("DWNLD");
    case NxInitKind::OnRun:
        return NxLumenString("RUN");
    case NxInitKind::Persistent:
        return NxLumenString("PERST");
    default:
        return NxLumenString();
    }
}

void NxLumenVariable::AppendReportDescription(NxRichTextDocument& report) const {
    // A single blank counts as no description. Such a row gets just one line break, while a real
    // description gets a tabbed line followed by an empty one.
    if (m_strDescription.empty() || m_strDescription == " ") {
        report.AppendNewLines(1);
        return;
    }
    report.AppendString(NxLumenString(NxFormat("\t%s\r\n\r\n", m_strDescription.c_str())));
}

bool NxLumenVariable::CheckNameForControllerCode() const {
    if (IsValidItemName(m_strName))
        return true;
    // A name read from an old or altered file could carry a blank, a quote or a line break
    // into the generated code; the compile stops instead of writing it.
    NxMessageBox(
        NxFormat("Compile error: The variable name \"%s\" is not a valid name. A name must start with a "
                 "letter, followed by letters, numbers and underscores.",
                 m_strName.c_str()),
        MB_OK | MB_ICONERROR);
    return false;
}

int NxLumenVariable::EmitControllerCode(NxTextFileWriter& file, std::string_view code) const {
    // Empty text is accepted before the name is checked, so a badly named variable stops the
    // compile only in a pass where it would write something.
    if (code.empty())
        return 1;
    if (!CheckNameForControllerCode())
        return 0;
    return file.Write(code) ? 1 : 0;
}

std::string NxLumenVariable::FormatValueVariableLines(int pass, const char* declaringWord,
                                                      const std::string& value, const char* storeWord,
                                                      bool withInitFlag) const {
    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        // The declaration belongs to exactly one pass: the persistent pass for persistent
        // variables, the ordinary pass for all others. In the other pass the two sides differ and
        // the text is empty.
        if (persistent != (pass == NxControllerPass::PersistentDeclarations))
            return {};
        return NxFormat("%d %s ^%s\n", DeclarationFlagWord(pass, withInitFlag), declaringWord, name);
    case NxControllerPass::ArrayEntries:
        return NxFormat("^%s ,\n", name);
    case NxControllerPass::InitializeOnRun:
    case NxControllerPass::InitializeOnDownload:
        if (!WritesInitialValue(pass))
            return {};
        // The value comes first, then the name, then the store word: value 5, name Count and store
        // word W give "5 ^Count W".
        return NxFormat("%s ^%s %s\n", value.c_str(), name, storeWord);
    case NxControllerPass::SubroutineDeclarations:
        // The flag word is a fixed 0 here, so neither the security value nor the download bit
        // reaches a subroutine declaration.
        return NxFormat("0 %s ^%s\n", declaringWord, name);
    default:
        return {};
    }
}

bool NxLumenVariable::WritesInitialValue(int pass) const {
    // Other passes must be turned away first, because the choice below treats everything but
    // InitializeOnRun as the download pass.
    if (pass != NxControllerPass::InitializeOnRun && pass != NxControllerPass::InitializeOnDownload)
        return false;
    const int kind = pass == NxControllerPass::InitializeOnRun ? NxInitKind::OnRun : NxInitKind::OnDownload;
    // A persistent variable gets no initial value in either pass, whatever its init kind says.
    return m_nScope != NxVariableScope::GlobalPersistent && m_nInitKind == kind;
}

int NxLumenVariable::WriteValueVariableCode(NxTextFileWriter& file, int pass, const char* declaringWord,
                                            const std::string& value, uint32_t literalKind) const {
    if (!file.IsOpen())
        return 0;
    // A passed parameter is declared only if the subroutine's parameter list gives it the literal
    // kind. An unresolved parameter (-1) fails with 0, another kind (0) writes nothing and answers
    // 1, and a match (1) goes on to the declaration.
    if (pass == NxControllerPass::SubroutineDeclarations && m_Id < -1) {
        const int resolved = ResolveSubroutineParameter(literalKind);
        if (resolved <= 0)
            return resolved < 0 ? 0 : 1;
    }
    return EmitControllerCode(file, FormatValueVariableLines(pass, declaringWord, value));
}

int NxLumenVariable::AddPublicAccessTagName(NxTextFileWriter& file, NxPublicTagForm form) const {
    if (!file.IsOpen())
        return 0;
    // Only the value 1 turns public access on; any other value skips the variable without failing.
    // No pass is tested here, so the caller has to choose the right one.
    if (m_bPublicAccess != 1)
        return 1;
    if (!CheckNameForControllerCode())
        return 0;
    NxAddPublicTagName(NxFormatPublicTagName(form, m_strName, m_bPublicAccessWrites == 1));
    return 1;
}

int NxLumenVariable::AddViewTagName(NxTextFileWriter& file, int pass, int writable,
                                    std::span<const NxPublicTagForm> viewForms, uint32_t view,
                                    uint32_t bitPosition) const {
    if (!file.IsOpen())
        return 0;
    // The view number is used as an index below, so it must be tested against the span first. A
    // kind can leave out its last views by passing a shorter span: with 2 forms, views 0 and 1 add
    // a name and view 2 is skipped with 1.
    if (m_Id < -1 || pass != NxControllerPass::PublicTags || view >= viewForms.size())
        return 1;
    if (!CheckNameForControllerCode())
        return 0;
    NxAddPublicTagName(NxFormatPublicTagName(viewForms[view], m_strName, writable != 0, 0, /*last=*/0,
                                             static_cast<int>(bitPosition)));
    return 1;
}

int NxLumenVariable::AddViewTagNames(NxTextFileWriter& file, int pass,
                                     const NxPublicAccessRepresentationList& list,
                                     std::span<const NxPublicTagForm> viewForms) const {
    // Both id and type mask must match for an entry to belong to this variable. The first 0 from
    // AddViewTagName, such as for an invalid name, ends the walk and becomes the answer.
    return list.VisitOwnedBy(m_Id, m_TypeMask, [&](const NxPublicAccessRepresentation& representation) {
        return AddViewTagName(file, pass, representation.m_bWriteCapability, viewForms,
                              representation.m_dwRepresentAsSetting, representation.m_dwBitPosition);
    });
}

NxLumenString NxLumenVariable::FormatPublicAccessExportFields() const {
    NxLumenString fields;
    // Without a strategy list the text stays empty, and the export line simply ends after the
    // caller's own columns.
    if (const NxPublicAccessRepresentationList* list = NxGetStrategyPublicAccessList())
        list->FormatOwnerExportFields(fields, m_Id, m_TypeMask);
    return fields;
}

void NxLumenVariable::AppendReportRow(NxRichTextDocument& report, const NxLumenString& row,
                                      int withDescription) const {
    report.AppendString(row);
    report.AppendNewLine();
    // Without the description the next row follows directly, as the spacing between rows comes
    // from AppendReportDescription.
    if (withDescription)
        AppendReportDescription(report);
}
