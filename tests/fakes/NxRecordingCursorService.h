#pragma once
// A cursor service that records what the wait cursor went through: true when it showed, false
// when it went.

#include "core/CursorService.h"

#include <vector>

class NxRecordingCursorService : public CursorService {
public:
    std::vector<bool> shown;

protected:
    void ShowWaitCursor(bool show) override { shown.push_back(show); }
};
