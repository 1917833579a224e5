#include "app/SleepNotification.h"
