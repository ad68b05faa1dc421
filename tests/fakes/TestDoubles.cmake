# The scripted services of the tests, the fuzz targets and the benchmarks (ScriptedMessageService,
# ScriptedProgressService, ScriptedFileDialogService): a library of their own, never part of the
# program's libraries.
file(GLOB ZEL_TEST_DOUBLE_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
add_library(zel_test_doubles STATIC ${ZEL_TEST_DOUBLE_SOURCES})
target_include_directories(zel_test_doubles PUBLIC "${CMAKE_CURRENT_LIST_DIR}/..")
target_link_libraries(zel_test_doubles PUBLIC zel_model)
