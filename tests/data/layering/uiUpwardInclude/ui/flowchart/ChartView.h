/*
 * Includes a ui/frame header, while MainWindow.cpp there includes this one.
 */
#pragma once
#include "ui/frame/MainWindow.h"
class ChartView {};
