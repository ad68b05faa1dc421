#pragma once
// The base of every hook area (ChartUiHooks, DebugUiHooks, IoUiHooks, StrategyUiHooks,
// VariableUiHooks, and the process-wide NxChartCopyDialog): it tells a
// command whether the user interface carries out the window the command opens.
//
// Each area names its operations in an enum beside the class, one enumerator per virtual
// operation in the order of the class and Count last (ChartUiOperation::EditDefaults for
// ChartUiHooks::EditDefaults). The area's do-nothing defaults provide nothing. An implementation
// answers Provides(operation) true for exactly the operations it overrides, listed once beside
// its overrides:
//
//     class QtChartUiHooks : public ChartUiHooks {
//     public:
//         bool Provides(ChartUiOperation operation) const override {
//             return IsListed(operation, {ChartUiOperation::EditDefaults,
//             ChartUiOperation::CreateTextEditor});
//         }
//         int EditDefaults(NxLumenDefaults& defaults) override;
//         ...
//
// A command that opens a window names the operation in its command table (Needs): while the
// installed area does not provide it, the command is disabled in every state. So implementing
// an operation and listing it is all it takes to enable its commands. A new operation adds its
// enumerator with its virtual function; the set-up test compares every installed area's list
// with the operations it overrides.

#include <algorithm>
#include <initializer_list>

template <class Operation> class NxHookArea {
public:
    virtual ~NxHookArea() = default;

    // Whether the operation does its work here (false: only the do-nothing default answers).
    virtual bool Provides(Operation /*operation*/) const { return false; }

protected:
    static bool IsListed(Operation operation, std::initializer_list<Operation> provided) {
        return std::find(provided.begin(), provided.end(), operation) != provided.end();
    }
};
