#include "controls/PictureButton.h"
