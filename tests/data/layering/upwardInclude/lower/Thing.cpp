#include "lower/Thing.h"
#include "upper/Panel.h"
