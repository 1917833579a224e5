#include "app/FileTypes.h"
