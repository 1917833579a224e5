#include "app/TracedError.h"
