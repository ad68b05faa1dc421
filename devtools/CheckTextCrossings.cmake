# Fails when a source file lets text cross between the model (code-page bytes) and Qt or the file
# system without the code-page conversion: a call of QString::fromStdString, fromLocal8Bit or
# fromUtf8, or of toStdString, toLocal8Bit or toUtf8, anywhere but in the text helpers; or a file
# opened by a std::string path (std::ofstream, std::ifstream, std::fstream, fopen, ::open) on a
# line that does not take the path from NxFileName::ToFileSystemPath or
# NxNativePath::ToFileSystemBytes. The places that are ASCII or native by construction are listed
# in src/TextCrossings.txt ("file: text the line holds", each with its reason above it); an entry
# that no line matches any more fails too, so the list stays short and true.
# Run as:
# cmake -DSOURCE_DIR=<repo>/src -P CheckTextCrossings.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The text helpers: the one place these conversions belong.
set(helpers "platform/text/NxCodePage.cpp" "platform/text/NxNativePath.cpp" "platform/text/NxAscii.h")

set(conversion "(::(fromStdString|fromLocal8Bit|fromUtf8)|[.>](toStdString|toLocal8Bit|toUtf8))[ \t]*\\(")
set(stream_open "(std::(o|i)?fstream[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({]|(^|[^A-Za-z0-9_])fopen[ \t]*\\(|(^|[^A-Za-z0-9_.>])::open[ \t]*\\()")
set(native_path "(ToFileSystemPath|ToFileSystemBytes)[ \t]*\\(")

set(allowed_entries "")
if(EXISTS "${SOURCE_DIR}/TextCrossings.txt")
    file(STRINGS "${SOURCE_DIR}/TextCrossings.txt" table_lines)
    foreach(line IN LISTS table_lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^([^:]+): (.+)$")
            message(FATAL_ERROR "TextCrossings.txt: unreadable line \"${line}\"")
        endif()
        list(LENGTH allowed_entries index)
        set(entry_file_${index} "${CMAKE_MATCH_1}")
        set(entry_text_${index} "${CMAKE_MATCH_2}")
        set(entry_used_${index} 0)
        list(APPEND allowed_entries ${index})
    endforeach()
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(failures 0)
foreach(source IN LISTS sources)
    if(source IN_LIST helpers)
        continue()
    endif()
    file(READ "${SOURCE_DIR}/${source}" text)
    if(NOT text MATCHES "${conversion}" AND NOT text MATCHES "${stream_open}")
        continue()
    endif()
    # Every line as a list entry, to number them; the characters a CMake list gives a meaning
    # are replaced first (none of them is part of a pattern above).
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        # A comment may name the calls.
        string(REGEX REPLACE "^[ \t]*//.*$" "" code "${line}")
        string(REGEX REPLACE "[ \t]//[^\"]*$" "" code "${code}")
        set(what "")
        if(code MATCHES "${conversion}")
            set(what "${CMAKE_MATCH_2}${CMAKE_MATCH_3} converts text outside the code-page conversion")
        elseif(code MATCHES "${stream_open}" AND NOT code MATCHES "${native_path}")
            set(what "a file is opened by a path that does not come from ToFileSystemPath")
        endif()
        if(what STREQUAL "")
            continue()
        endif()
        set(allowed FALSE)
        foreach(index IN LISTS allowed_entries)
            string(FIND "${code}" "${entry_text_${index}}" at)
            if(source STREQUAL entry_file_${index} AND at GREATER -1)
                set(allowed TRUE)
                set(entry_used_${index} 1)
            endif()
        endforeach()
        if(NOT allowed)
            message(SEND_ERROR "src/${source}:${line_number}: ${what}")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()

foreach(index IN LISTS allowed_entries)
    if(NOT entry_used_${index})
        message(SEND_ERROR "TextCrossings.txt: ${entry_file_${index}}: \"${entry_text_${index}}\" matches no line")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} text crossing(s) outside the code-page conversion (NxCodePage, "
        "NxNativePath, NxAscii; allow-list src/TextCrossings.txt)")
endif()
list(LENGTH sources count)
message(STATUS "Text crossings hold for ${count} files")
