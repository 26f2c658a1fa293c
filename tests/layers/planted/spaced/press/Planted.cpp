// Planted for the layer check's own test: the press including the window,
// written with spaces where the preprocessor allows them.
  #  include   "window/Forms.h"
