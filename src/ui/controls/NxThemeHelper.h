#pragma once
// Whether owner-drawn controls draw in the themed look or take their classic paths. The answer
// comes from the running widget style: every style is themed except "Windows", the classic
// one.

class NxThemeHelper {
public:
    static bool IsAppThemed();
    static bool IsThemeActive();
    // Themed application with an active theme.
    static bool IsThemingAvailable();
};
