#include "press/Design.h"

void TLabel::PaintOn(TCanvas& Canvas, TColor BtnFace) const {
    // The labels go onto the canvas a press draws with, which must find its
    // settings as they were.
    const TPen Pen = Canvas.Pen;
    const TBrush Brush = Canvas.Brush;
    const TFontSize Font = Canvas.Font;
    Canvas.Pen.Color = BtnFace;
    Canvas.Brush = {TBrushStyle::bsSolid, BtnFace};
    Canvas.Rectangle(Left, Top, Left + Width, Top + Height);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Font.Height = FontHeight;
    Canvas.TextOut(Left, Top, Caption);
    Canvas.Pen = Pen;
    Canvas.Brush = Brush;
    Canvas.Font = Font;
}
