#pragma once
#include "lower/Thing.h"
class Panel {};
