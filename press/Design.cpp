#include "press/Design.h"

void TLabel::PaintOn(TCanvas& Canvas, TColor BtnFace) const {
    Canvas.Pen.Color = BtnFace;
    Canvas.Brush = {TBrushStyle::bsSolid, BtnFace};
    Canvas.Rectangle(Left, Top, Left + Width, Top + Height);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Font.Height = FontHeight;
    Canvas.TextOut(Left, Top, Caption);
}
