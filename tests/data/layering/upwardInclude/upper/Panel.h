/*
 * Empty class in upper, included by the source file in lower.
 */
#pragma once
class Panel {};
