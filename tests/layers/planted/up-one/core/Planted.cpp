// Planted for the layer check's own test: the core reaching up into the press.
#include "rtl/Round.h"
#include "press/GoPress.h"
