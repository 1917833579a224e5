#include "app/MyNSButtonMBS.h"
