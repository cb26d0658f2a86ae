#include "lastext/LasText.h"
