# Counts the instructions of one part of a program under callgrind and fails above a budget: a
# regression of a hot path then fails a test whatever the load of the machine it runs on.
# Run as:
# cmake -DVALGRIND=<valgrind> -DPROGRAM=<program> -DARGUMENTS=<arguments;...> -DCOLLECT=<function pattern>
#       -DBUDGET=<instructions> -DOUTPUT=<callgrind output file> -P CheckInstructionBudget.cmake
cmake_minimum_required(VERSION 3.25)
foreach(setting VALGRIND PROGRAM COLLECT BUDGET OUTPUT)
    if(NOT ${setting})
        message(FATAL_ERROR "${setting} is not set")
    endif()
endforeach()

execute_process(
    COMMAND "${VALGRIND}" --tool=callgrind "--toggle-collect=${COLLECT}" "--callgrind-out-file=${OUTPUT}"
            "${PROGRAM}" ${ARGUMENTS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} failed under callgrind (${result}):\n${output}${errors}")
endif()
# callgrind ends with "==pid== Collected : N", the instructions inside the collected functions.
if(NOT errors MATCHES "Collected : ([0-9]+)")
    message(FATAL_ERROR "callgrind gave no count:\n${errors}")
endif()
set(count "${CMAKE_MATCH_1}")
math(EXPR millions "${count} / 1000000")
math(EXPR budgetMillions "${BUDGET} / 1000000")
if(count GREATER BUDGET)
    message(FATAL_ERROR "${COLLECT}: ${millions} million instructions, above the budget of ${budgetMillions} million")
endif()
message(STATUS "${COLLECT}: ${millions} million instructions (budget ${budgetMillions} million)")
