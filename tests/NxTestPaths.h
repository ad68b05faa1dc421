#pragma once
// The folders and programs the tests read and run. Their absolute paths live in one source
// file that CMake writes into the build folder (NxTestPaths.cpp, one small library), not in a
// header or on a compile line: every other test compile is then the same in any clone and
// served from the compiler cache.

#include <string>

// tests/data, the fixtures and golden files.
const std::string& NxTestDataDir();
// def/ of the source tree, the shipped definition files.
const std::string& NxDefDir();
// The built program zelcontrol.
const std::string& NxBuiltProgram();
// The fake control engine as a program (zel-fake-engine).
const std::string& NxFakeEngineProgram();
// The source tree (its top folder).
const std::string& NxSourceDir();
// The build folder (its top folder).
const std::string& NxBuildDir();
// The cmake program that configured the build.
const std::string& NxCMakeCommand();
