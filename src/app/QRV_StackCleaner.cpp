#include "app/QRV_StackCleaner.h"
