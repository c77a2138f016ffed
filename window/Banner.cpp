#include "Banner.h"

#include "ResourceIds.h"

#include <stdexcept>

// The banner is a GIF: stb_image decodes it, built for GIF alone and from
// memory only. The Windows Imaging Component would need COM at start.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace window {

namespace {

// Owns the pixels stb_image hands out.
struct TStbPixels {
    explicit TStbPixels(stbi_uc* pixels) : Pixels(pixels) {}
    TStbPixels(const TStbPixels&) = delete;
    TStbPixels& operator=(const TStbPixels&) = delete;
    ~TStbPixels() { stbi_image_free(Pixels); }
    stbi_uc* Pixels;
};

} // namespace

TUniqueBitmap LoadBanner(HINSTANCE instance) {
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(IDR_BANNER), RT_RCDATA);
    if (found == nullptr) {
        throw std::runtime_error("The banner resource is missing");
    }
    const auto* bytes =
        static_cast<const stbi_uc*>(::LockResource(::LoadResource(instance, found)));
    const auto size = static_cast<int>(::SizeofResource(instance, found));

    int width = 0;
    int height = 0;
    int channels = 0;
    const TStbPixels rgba(stbi_load_from_memory(bytes, size, &width, &height, &channels, 4));
    if (rgba.Pixels == nullptr) {
        throw std::runtime_error("Cannot decode the banner");
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    TUniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) {
        throw std::runtime_error("Cannot create the banner bitmap");
    }
    // RGBA becomes the bitmap's BGR, each row padded to whole DWORDs. With
    // no alpha channel in the bitmap, the picture control shows it as it is,
    // without searching it for transparency or making a copy of its own.
    const auto columns = static_cast<size_t>(width);
    const size_t stride = (columns * 3 + 3) / 4 * 4;
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const stbi_uc* in = rgba.Pixels + y * columns * 4;
        BYTE* out = static_cast<BYTE*>(pixels) + y * stride;
        for (size_t x = 0; x < columns; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return bitmap;
}

} // namespace window
