#include "app/UpdateChecker.h"
