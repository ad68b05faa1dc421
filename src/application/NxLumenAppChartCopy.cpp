// Chart > Copy.
#include "application/NxLumenApp.h"

// Interim body: filled in with the chart window.
void NxLumenApp::OnChartCopy() {}
