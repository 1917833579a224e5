#include "controls/ErrorProvider.h"
