#pragma once
// What the files of the included instructions share: the open strategy document, the open
// chart and subroutine documents and the catalogue's two instruction lists.

#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxInstructionList.h"

#include <vector>

class CChartDoc;
class CStrategyDoc;
class CSubroutineDoc;

// The open strategy document, or null.
CStrategyDoc* NxIncludedStrategy();
// The open documents of the templates, in the templates' order.
std::vector<CSubroutineDoc*> NxOpenSubroutineDocs();
std::vector<CChartDoc*> NxOpenChartDocs();
// The catalogue (an application must exist).
NxInstructionList<NxActionDefinition>& NxCatalogueActions();
NxInstructionList<NxConditionDefinition>& NxCatalogueConditions();
