/*
 * Each hook hands over to the free function of its own name; without the leading :: it would call
 * itself.
 */
#include "ui/options/QtStrategyUiHooks.h"

#include "ui/options/NxStrategyOptionsSheets.h"

int QtStrategyUiHooks::RunStrategyOptionsSheet(NxStrategyOptionsPages& pages) {
    return ::RunStrategyOptionsSheet(pages);
}

int QtSubroutineDialogs::RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages,
                                                   const NxLumenString& confirm) {
    return ::RunSubroutineOptionsSheet(pages, confirm);
}
