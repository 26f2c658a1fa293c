// Planted for the layer check's own test: the run-time reaching up two layers.
#include "core/URN.h"
