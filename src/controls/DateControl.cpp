#include "controls/DateControl.h"
