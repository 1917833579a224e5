#include "controls/SegmentedButton.h"
