#pragma once
// The working state of writing one instruction's controller text: what the classification
// found for every operand, the kinds of values the fetches have put on the stack (they choose
// the command word) and the current operand's text. One lives for one GenerateCode call.

#include "core/NxTypeMask.h"

#include <string>
#include <vector>

enum NxNumericClass { NUM_INT32 = 0, NUM_INT64 = 1, NUM_FLOAT = 2 };

enum NxOperandForm {
    FORM_NUMERIC_LITERAL = 0,
    FORM_NUMERIC_VARIABLE = 1,
    FORM_STRING_VARIABLE = 2,
    FORM_CHART = 3,
    FORM_IO_UNIT = 4,
    FORM_DIGITAL_POINT = 5,
    FORM_ANALOG_POINT = 6,
    FORM_PID_LOOP = 7,
    FORM_NUMERIC_TABLE = 8,
    FORM_STRING_TABLE = 9,
    FORM_TIMER = 10,
    FORM_STRING_LITERAL = 11,
    FORM_COUNTER = 12,
    FORM_PULSE = 13,
    FORM_FREQUENCY = 14,
    FORM_PERIOD = 15,
    FORM_TPO = 16,
    FORM_EVENT_REACTION = 17,
    FORM_ER_GROUP = 18,
    FORM_POINTER = 19,
    FORM_POINTER_TABLE = 20,
    FORM_IO_UNIT_64 = 21,
    FORM_COMM_HANDLE = 22,
    FORM_COUNT = 23
};

struct NxEmitState {
    explicit NxEmitState(size_t operandCount = 0)
        : numericClass(operandCount, NUM_INT32), form(operandCount, FORM_NUMERIC_LITERAL),
          pointer(operandCount, 0) {}

    std::vector<int> numericClass;
    std::vector<int> form;
    std::vector<int> pointer;
    int usesFloat = 0;
    int usesInt64 = 0;
    int fetchedInt32 = 0;
    int fetchedFloat = 0;
    int fetchedInt64 = 0;
    int fetchedFloatAs64 = 0;
    std::string selectedWord;
    std::string operandText;
    int parameterReference = 0;
    // Definition 465: the kind of its operand 0, which operand 1 must share.
    NxTypeMask firstOperandKind;
};
