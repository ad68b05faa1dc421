/*
 * Empty class whose source file also includes a header from upper.
 */
#pragma once
class Thing {};
