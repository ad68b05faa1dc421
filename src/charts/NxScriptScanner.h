#pragma once
// What script blocks ask of the script compiler's scanner. The compiler implements it over
// its scanner (BeginScriptCompile, the counting and feature modes of yylex, EndScriptCompile)
// and installs it at start-up; until then script blocks count nothing and need no features.
// The scanner works on process-wide state: one pass at a time, begun and ended inside a call.

#include "core/NxLumenString.h"

#include <memory>
#include <vector>

class NxLumenItem;
class NxScriptBlock;

class NxScriptScanner {
public:
    virtual ~NxScriptScanner() = default;

    // One pass over the code in the block's owner scope that adds (add nonzero) or removes one
    // reference per name resolving to a strategy item; with an I/O unit only that unit's
    // items count.
    virtual void CountReferences(const NxScriptBlock& block, const NxLumenString& code, int add,
                                 const NxLumenItem* ioUnit) = 0;
    // One pass answering the OR of the requirement bits of every command the code names.
    virtual int ScanFeatures(const NxScriptBlock& block, const NxLumenString& code) = 0;
    // One pass appending, in text order, the name of every item the code names (a leading "*"
    // dropped); names the scanner resolves to no item are not listed. The base lists none.
    virtual void ListItemNames(const NxScriptBlock& block, const NxLumenString& code,
                               std::vector<NxLumenString>& names);
    // One pass reading the code as the compiler reads it, replacing every name that equals
    // oldName without regard to case by newName; names in comments, strings, character literals
    // and inline controller code are not names. The line ends stay as they are. Answers 1 and
    // the new text in renamed when a name was replaced, else 0. The base replaces none.
    virtual int ReplaceItemName(const NxScriptBlock& block, const NxLumenString& code,
                                const NxLumenString& oldName, const NxLumenString& newName,
                                NxLumenString& renamed);
    // As ListItemNames, and for every call of SetCommunicationHandleValue whose first argument
    // is a string literal naming a handle (NamedHandleOf, items/NxNamedHandle.h) that handle's name
    // in its place: what a chart export collects from the code. The base lists none.
    virtual void ListExportNames(const NxScriptBlock& block, const NxLumenString& code,
                                 std::vector<NxLumenString>& names);
    // One pass adding a cross reference (document title, block name, "Line #n") to every item
    // the code names. The base records none.
    virtual void CollectCrossReferences(const NxScriptBlock& /*block*/, const NxLumenString& /*code*/) {}
    // The 1-based line and the column just after the last token of the last pass.
    virtual int GetLastTokenLine() const = 0;
    virtual int GetLastTokenColumn() const = 0;
};

// The installed scanner, or null.
NxScriptScanner* NxGetScriptScanner();
// Installs (or with null removes) the scanner; answers the one it replaced.
std::unique_ptr<NxScriptScanner> NxSetScriptScanner(std::unique_ptr<NxScriptScanner> scanner);
