/*
 * Decodes an icon's PNG bytes and scales the picture to squares, as a bundle of fixed sizes or one
 * bitmap; data that does not decode gives an empty bundle or an invalid bitmap.
 */
#include "platform/wx/WxIcons.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/mstream.h>

#include "platform/DialogTemplate.h"

namespace {

const int kBundleSizes[] = {16, 32, 48, 64};

wxImage ImageFromResource(const CIconResource& icon) {
    // The toolkit's handler list is global, so the handler is added only if missing.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxMemoryInputStream stream(icon.png, icon.size);
    wxImage image;
    image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    return image;
}

wxIcon IconOfSize(const wxImage& image, int side) {
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image.Scale(side, side, wxIMAGE_QUALITY_HIGH)));
    return icon;
}

}  // namespace

wxIconBundle IconBundleFromResource(const CIconResource& icon) {
    wxIconBundle bundle;
    wxImage image = ImageFromResource(icon);
    if (!image.IsOk()) {
        return bundle;
    }
    for (int side : kBundleSizes) {
        bundle.AddIcon(IconOfSize(image, side));
    }
    return bundle;
}

wxBitmap BitmapFromResource(const CIconResource& icon, const wxSize& size) {
    wxImage image = ImageFromResource(icon);
    // The shorter side bounds the square: a size of 48 by 32 gives 32 by 32.
    int side = std::min(size.x, size.y);
    if (!image.IsOk() || side <= 0) {
        return wxBitmap();
    }
    return wxBitmap(image.Scale(side, side, wxIMAGE_QUALITY_HIGH));
}
