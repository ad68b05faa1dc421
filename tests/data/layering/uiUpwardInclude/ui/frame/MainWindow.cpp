#include "ui/frame/MainWindow.h"
#include "ui/flowchart/ChartView.h"
