// Planted for the layer check's own test: one front end including the other.
#include "press/GoPress.h"
#include "web/Page.h"
