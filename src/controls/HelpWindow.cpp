#include "controls/HelpWindow.h"
