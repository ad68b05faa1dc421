// The batch commands that move a module or a point to another place of the I/O units. Each
// check sets the number of its step first, so the number left tells which step failed.

#include "application/NxLumenApp.h"

#include "application/NxBatchIoMoves.h"
#include "platform/system/NxTextFields.h"

#include <cstdlib>

using namespace NxBatchIoMoves;

namespace {

// Takes the argument of a move command apart at its semicolons, turns unit and point names into
// ids, and has the move made once the checks have passed. Each field is tested for presence and
// then for its value before the next one is read, so the first bad field decides the number.
// Missing fields and bad values have separate number ranges, which is why the numbers do not rise
// in the order of the steps. RunBatchCommand prints the number that is left; success puts it back
// to 0.
std::string Field(const char* argument, int number) {
    return GetDelimitedField(argument, number, ';', false);
}

} // namespace

// The fields are source unit, source module, destination unit and destination module, as in
// "A;2;B;5". Numbers 20 to 23 mean that field 1 to 4 is missing, 24 to 27 that its value was
// refused.
int NxLumenApp::BatchMoveModule(const char* argument) {
    SetBatchResultCode(20);
    const std::string sourceName = Field(argument, 1);
    if (sourceName.empty())
        return 0;
    SetBatchResultCode(24);
    int sourceId = -1;
    if (!FindIoUnitIdByName(sourceName, sourceId))
        return 0;
    SetBatchResultCode(21);
    const std::string sourceField = Field(argument, 2);
    if (sourceField.empty())
        return 0;
    // Text without leading digits counts as module 0, and "2a" as module 2; the range check sees
    // just that number.
    const int sourceModule = std::atoi(sourceField.c_str());
    SetBatchResultCode(25);
    if (!IsModuleIndexValid(sourceName, sourceModule))
        return 0;
    SetBatchResultCode(22);
    const std::string destinationName = Field(argument, 3);
    if (destinationName.empty())
        return 0;
    SetBatchResultCode(26);
    int destinationId = -1;
    if (!FindIoUnitIdByName(destinationName, destinationId))
        return 0;
    SetBatchResultCode(23);
    const std::string destinationField = Field(argument, 4);
    if (destinationField.empty())
        return 0;
    const int destinationModule = std::atoi(destinationField.c_str());
    SetBatchResultCode(27);
    if (!IsModuleIndexValid(destinationName, destinationModule))
        return 0;
    SetBatchResultCode(28);
    // The destination is tested before the source, so moving an existing module onto its own place
    // ends with 28.
    if (IsModulePositionOccupied(destinationId, destinationModule))
        return 0;
    SetBatchResultCode(29);
    if (!IsModulePositionOccupied(sourceId, sourceModule))
        return 0;
    SetBatchResultCode(30);
    if (!ModulePointsFreeOfPidLoops(sourceId, sourceModule, destinationId))
        return 0;
    SetBatchResultCode(31);
    // A refusal code is added to 31, so code 2 is reported as 33. Plain 31 is left when the check
    // passes but the move itself fails.
    if (const int code = CheckModuleMove(sourceId, sourceModule, destinationId, destinationModule)) {
        SetBatchResultCode(31 + code);
        return 0;
    }
    if (!MoveModule(sourceId, sourceModule, destinationId, destinationModule))
        return 0;
    SetBatchResultCode(0);
    return 1;
}

// The fields are source unit, point, destination unit, module and channel. Numbers 40 to 44 stand
// for a missing field 1 to 5, and 45 to 49 for a refused value of the same field.
int NxLumenApp::BatchMovePoint(const char* argument) {
    SetBatchResultCode(40);
    const std::string sourceName = Field(argument, 1);
    if (sourceName.empty())
        return 0;
    SetBatchResultCode(45);
    int sourceId = -1;
    if (!FindIoUnitIdByName(sourceName, sourceId))
        return 0;
    SetBatchResultCode(41);
    const std::string pointName = Field(argument, 2);
    if (pointName.empty())
        return 0;
    SetBatchResultCode(46);
    int pointId = -1;
    // The named unit must be the one that holds the point.
    if (!FindIoPointIdByName(pointName, pointId) || !IsPointOnUnit(pointName, sourceId))
        return 0;
    SetBatchResultCode(42);
    const std::string destinationName = Field(argument, 3);
    if (destinationName.empty())
        return 0;
    SetBatchResultCode(47);
    int destinationId = -1;
    if (!FindIoUnitIdByName(destinationName, destinationId))
        return 0;
    SetBatchResultCode(43);
    const std::string moduleField = Field(argument, 4);
    if (moduleField.empty())
        return 0;
    const int module = std::atoi(moduleField.c_str());
    SetBatchResultCode(48);
    if (!IsModuleIndexValid(destinationName, module))
        return 0;
    SetBatchResultCode(44);
    const std::string channelField = Field(argument, 5);
    if (channelField.empty())
        return 0;
    const int channel = std::atoi(channelField.c_str());
    SetBatchResultCode(49);
    if (!IsChannelValidForModule(pointName, destinationId, module, channel))
        return 0;
    SetBatchResultCode(50);
    if (!IsChannelFree(destinationId, module, channel))
        return 0;
    SetBatchResultCode(51);
    if (!PointFreeOfPidLoops(sourceId, pointName, destinationId))
        return 0;
    SetBatchResultCode(52);
    // As with modules, the code is added to the base: 3 is reported as 55, and 52 remains when
    // MovePoint fails.
    if (const int code = CheckPointMove(sourceId, pointName, destinationId, module, channel)) {
        SetBatchResultCode(52 + code);
        return 0;
    }
    std::string warning;
    const int moved = MovePoint(sourceId, pointName, destinationId, module, channel, warning);
    // The warning is stored before the outcome is tested, so it appears below the result line
    // whether the point moved or not.
    if (!warning.empty())
        SetLastErrorText(warning);
    if (!moved)
        return 0;
    SetBatchResultCode(0);
    return 1;
}
