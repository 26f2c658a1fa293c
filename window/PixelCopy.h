#pragma once

#include <QImage>
#include <QRect>

// Copies the rectangle R of 32-bit pixels from From into To, which share a
// pixel format. Where the processor has streaming stores (x86's SSE2) the
// target is written around the caches, so that a repaint in the middle of a
// long press leaves them holding the picture, where the next markers go,
// instead of the backing store; elsewhere it is a plain copy.
void StreamCopy(const QImage& From, QImage& To, QRect R);
