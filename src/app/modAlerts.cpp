#include "app/modAlerts.h"
