#include "app/QRV_clsBugReporter.h"
