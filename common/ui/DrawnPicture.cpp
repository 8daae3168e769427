/*
 * Hands the caller's drawing function an antialiased graphics context over an image that starts
 * fully transparent, then turns the image into a bitmap; the icon form draws a square picture and
 * copies it into an icon.
 */
#include "common/ui/DrawnPicture.h"

#include <wx/image.h>

#include <algorithm>
#include <memory>

namespace qel {

wxBitmap DrawPicture(int width, int height, const PictureDrawing& draw) {
  if (width <= 0 || height <= 0) return wxBitmap();
  wxImage image(width, height);
  image.InitAlpha();
  // Every pixel starts at alpha 0, so whatever draw leaves untouched stays transparent.
  std::fill(image.GetAlpha(), image.GetAlpha() + width * height, 0);
  {
    // The context lives only in this block and is destroyed before the image becomes a bitmap.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (gc) {
      gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
      draw(*gc);
    }
  }
  return wxBitmap(image);
}

wxIcon DrawIconPicture(int size, const PictureDrawing& draw) {
  wxIcon icon;
  const wxBitmap picture = DrawPicture(size, size, draw);
  // When the size is 0 or less the picture is not OK, and an empty icon is returned.
  if (picture.IsOk()) icon.CopyFromBitmap(picture);
  return icon;
}

}  // namespace qel
