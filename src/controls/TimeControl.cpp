#include "controls/TimeControl.h"
