#include "controls/FormLayout.h"
