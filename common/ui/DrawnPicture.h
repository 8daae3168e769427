// The pictures the program draws itself (its icons, marks and list boxes):
// a transparent image drawn on with an antialiased graphics context.
#pragma once

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/icon.h>

#include <functional>

namespace qel {

using PictureDrawing = std::function<void(wxGraphicsContext& gc)>;

// A picture of width x height pixels, transparent wherever `draw` leaves it
// untouched; an empty bitmap for a size of 0 or less.
wxBitmap DrawPicture(int width, int height, const PictureDrawing& draw);
// The same square picture as an icon.
wxIcon DrawIconPicture(int size, const PictureDrawing& draw);

}  // namespace qel
