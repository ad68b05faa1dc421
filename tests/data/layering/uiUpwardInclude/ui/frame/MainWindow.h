/*
 * Empty class that includes ui/controls and is included from ui/flowchart.
 */
#pragma once
#include "ui/controls/Button.h"
class MainWindow {};
