#include "app/SelectablePopupMenu.h"
