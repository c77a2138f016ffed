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
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    TUniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) {
        throw std::runtime_error("Cannot create the banner bitmap");
    }
    // RGBA becomes the bitmap's BGR. The fourth byte is cleared: that tells
    // the picture control the bitmap has no alpha channel, so the control
    // shows this bitmap itself instead of a premultiplied copy of its own.
    auto* out = static_cast<BYTE*>(pixels);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        const stbi_uc* in = rgba.Pixels + i * 4;
        out[i * 4] = in[2];
        out[i * 4 + 1] = in[1];
        out[i * 4 + 2] = in[0];
        out[i * 4 + 3] = 0;
    }
    return bitmap;
}

} // namespace window
