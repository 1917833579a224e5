#include "app/myListBox.h"
