/*
 * Empty class included by ui/frame/MainWindow.h; it includes nothing itself.
 */
#pragma once
class Button {};
