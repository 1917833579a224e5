#include "app/QRV_winBugReporter.h"
