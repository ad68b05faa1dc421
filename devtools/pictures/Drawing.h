#pragma once
// The drawings behind the program's pictures. Each draws on a painter scaled to its design grid;
// main.cpp renders them at one and two image pixels per grid unit.

class QImage;
class QPainter;

// The mode toolbar's picture of an image number on a 16 x 16 grid (nothing for an unknown
// number). Mode pictures (16 to 18) are drawn for a black ground, bright when hot and dim
// otherwise, without blended edges; the others look the same either way.
void DrawToolBarPicture(QPainter& painter, int image, bool hot);
inline bool IsModePicture(int image) {
    return image >= 16 && image <= 18;
}

void DrawProgramIcon(QPainter& painter);             // 16 x 16 grid
void DrawBuildLogIcon(QPainter& painter);            // 32 x 32 grid
void DrawTurningFrame(QPainter& painter, int frame); // 16 x 16 grid, frames 0 to 7

// The splash picture (bitmap 344), 440 x 260 image pixels: made here once and kept as a stored
// picture, so the program does not paint it at every start.
QImage DrawSplashPicture();
