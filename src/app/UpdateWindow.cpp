#include "app/UpdateWindow.h"
