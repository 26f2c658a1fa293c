#pragma once

// The browser's helpers for a press: helper workers (site/helper.js), each
// with a module of its own, making the stretches of a press's sample that
// the press worker's module takes in order (site/stretches.js).

#include "press/PressSample.h"

// The press worker's maker of stretches: the helper workers' when the page
// started any, the press's own otherwise.
TStretchMaker& WebStretchMaker();
