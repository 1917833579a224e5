#include "controls/SearchControl.h"
