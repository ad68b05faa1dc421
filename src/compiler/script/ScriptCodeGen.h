#pragma once
// Turning statement trees into controller text. ForthitizeTree fills every node's text with
// the words that node alone contributes, chosen by its kind, its value type and the value type
// of its consumer, so every implicit conversion becomes an explicit word; PrintForthCode then
// writes the tree in execution order with the "LINE.NUM" marks the debugger follows.

#include "compiler/script/TreeNodeStruct.h"

void ForthitizeTree(TreeNodeStruct* node);
void PrintForthCode(TreeNodeStruct* node);
// LinkTreeParents, ForthitizeTree and PrintForthCode on one statement or marker.
void CompileStatementTree(TreeNodeStruct* tree);
