#include "app/Pictures.h"
