#pragma once

#include <QImage>
#include <QRect>

// Copies the rectangle R of 32-bit pixels from From into To, which share a
// pixel format. Where the processor has streaming stores (x86's SSE2) the
// target is written around the caches, so that handing a long press's drawing
// over to the screen leaves them holding the drawing, where the next markers
// go, instead of its copy; elsewhere it is a plain copy.
void StreamCopy(const QImage& From, QImage& To, QRect R);
