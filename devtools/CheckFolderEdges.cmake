# Fails when a line of src/FolderEdges.txt names a folder that is not on a line before it (the
# table lists the folders bottom to top, so it can hold no cycle), when a source file includes a
# folder that the table does not allow for the file's own folder, and when a .cpp defines a
# member of a class (Class::Member, Class declared in Class.h) outside the folder of Class.h: such
# a definition links the class's folder to the folder above it without any include showing it.
# Run as:
# cmake -DSOURCE_DIR=<repo>/src -P CheckFolderEdges.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(STRINGS "${SOURCE_DIR}/FolderEdges.txt" table_lines)
set(failures 0)
set(folders "")
foreach(line IN LISTS table_lines)
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([a-z/]+):(.*)$")
        message(FATAL_ERROR "FolderEdges.txt: unreadable line \"${line}\"")
    endif()
    set(folder "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    string(REPLACE " " ";" allowed "${allowed}")
    foreach(lower IN LISTS allowed)
        if(NOT lower IN_LIST folders)
            message(SEND_ERROR "FolderEdges.txt: ${folder} may include ${lower}, which is not on a line before it")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
    list(APPEND folders "${folder}")
    string(REPLACE "/" "_" key "${folder}")
    set(allowed_${key} "${folder};${allowed}")
endforeach()

# The folder a path (relative to src/) belongs to: the longest listed folder it starts with.
function(folder_of path out)
    set(best "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        if(path MATCHES "^${folder}/" AND length GREATER best_length)
            set(best "${folder}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")

# The folders of the headers by file name (a name may stand in more than one folder).
foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
        get_filename_component(name "${source}" NAME_WE)
        folder_of("${source}" folder)
        list(APPEND header_folders_${name} "${folder}")
    endif()
endforeach()

# A member definition starts a line: an optional return type, then Class::Member( or
# Class::~Class( or Class::operator...(. Calls inside an initializer (after "=") do not count.
set(member_definition
    "^([A-Za-z_][^=(;]*[^A-Za-z0-9_:])?([A-Za-z_][A-Za-z0-9_]*)::(~?[A-Za-z_][A-Za-z0-9_]*|operator[^(]*)[ \t]*\\(")

foreach(source IN LISTS sources)
    folder_of("${source}" from)
    if(from STREQUAL "")
        message(SEND_ERROR "${source}: the file lies in no folder of FolderEdges.txt")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    string(REPLACE "/" "_" key "${from}")
    # Every line as a list entry, to number them. The characters that a CMake list gives a
    # meaning (semicolon, backslash and square brackets) are replaced first; no include path
    # holds one.
    file(READ "${SOURCE_DIR}/${source}" text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(source MATCHES "\\.cpp$" AND line MATCHES "${member_definition}")
            set(class "${CMAKE_MATCH_2}")
            set(member "${CMAKE_MATCH_3}")
            if(DEFINED header_folders_${class} AND NOT from IN_LIST header_folders_${class})
                message(SEND_ERROR "src/${source}:${line_number}: ${class}::${member} is defined in ${from}, "
                    "outside the folder of ${class}.h (${header_folders_${class}})")
                math(EXPR failures "${failures} + 1")
            endif()
            continue()
        endif()
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
            continue()
        endif()
        set(included "${CMAKE_MATCH_1}")
        folder_of("${included}" to)
        if(to STREQUAL "")
            continue() # a header beside the file, a system header or one outside src/
        endif()
        if(NOT to IN_LIST allowed_${key})
            message(SEND_ERROR "src/${source}:${line_number}: ${from} -> ${to} is not an allowed folder edge (#include \"${included}\")")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s), member definition(s) or table entries break the folder layering "
        "(src/FolderEdges.txt)")
endif()
list(LENGTH sources count)
message(STATUS "Folder edges hold for ${count} files")
