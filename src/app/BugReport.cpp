#include "app/BugReport.h"
