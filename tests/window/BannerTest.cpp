// The banner as the launcher decodes it from its resources, against the
// Windows Imaging Component's decoding of the same GIF: pixel for pixel.

#include "Banner.h"
#include "GameFolder.h"

#include <gtest/gtest.h>
#include <wincodec.h>

#include <initializer_list>
#include <vector>

namespace {

// A decoded picture in the layout both decoders below are made to produce: rows from the top down,
// width times four bytes each, no padding. The same index therefore means the same pixel in either
// one.
struct TPixels {
    UINT Width = 0;
    UINT Height = 0;
    std::vector<BYTE> Bgrx; // four bytes a pixel, the fourth left out of comparisons
};

// Each step runs only if the one before it succeeded. A failure before the size is read leaves it
// at 0 by 0, which the test's size checks catch.
TPixels DecodeWithWic(const std::wstring& gif) {
    TPixels pixels;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(gif.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                        nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&pixels.Width, &pixels.Height))) {
        // Widened before multiplying, so the product is computed in size_t. A 220 by 117 picture
        // takes 102960 bytes, with 880 to a row.
        pixels.Bgrx.resize(static_cast<size_t>(pixels.Width) * pixels.Height * 4);
        converter->CopyPixels(nullptr, pixels.Width * 4, static_cast<UINT>(pixels.Bgrx.size()),
                              pixels.Bgrx.data());
    }
    // Pointers of steps that were not reached are still null. The objects are released in the
    // reverse of their creation, and before CoUninitialize, after which they must not be used.
    for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, factory}) {
        if (object != nullptr) {
            object->Release();
        }
    }
    ::CoUninitialize();
    return pixels;
}

// Has GDI convert the bitmap to 32 bits a pixel whatever depth it is stored in, so it can be
// compared with the other decoder's output.
TPixels BitsOf(HBITMAP bitmap) {
    BITMAP header{};
    ::GetObjectW(bitmap, sizeof header, &header);
    TPixels pixels{static_cast<UINT>(header.bmWidth), static_cast<UINT>(header.bmHeight), {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = header.bmWidth;
    // A negative height asks for rows from the top down. With a positive one the first row would
    // be the bottom one, and the pictures would be compared upside down.
    info.bmiHeader.biHeight = -header.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.Bgrx.resize(static_cast<size_t>(pixels.Width) * pixels.Height * 4);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, pixels.Height, pixels.Bgrx.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// The size is pinned first, which also rules out comparing two empty pictures. The banner is
// loaded from the test executable's own resources, so it has to be linked into the test as well.
TEST(BannerTest, IsDecodedPixelForPixelAsTheImagingComponentDecodesIt) {
    const TPixels expected =
        DecodeWithWic(testing_support::WinePathOf(LAUNCHER_BANNER_GIF).wstring());
    ASSERT_EQ(expected.Width, 220U);
    ASSERT_EQ(expected.Height, 117U);

    const window::TUniqueBitmap banner = window::LoadBanner(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(banner);
    const TPixels decoded = BitsOf(banner.get());
    // The loop below indexes both buffers by the expected one's length, so the sizes must match
    // before it runs.
    ASSERT_EQ(decoded.Width, expected.Width);
    ASSERT_EQ(decoded.Height, expected.Height);
    size_t differing = 0;
    // Steps a whole pixel at a time and adds at most 1 for each, so the total counts pixels, out
    // of 25740, and not bytes.
    for (size_t i = 0; i < expected.Bgrx.size(); i += 4) {
        differing += decoded.Bgrx[i] != expected.Bgrx[i] ||
                             decoded.Bgrx[i + 1] != expected.Bgrx[i + 1] ||
                             decoded.Bgrx[i + 2] != expected.Bgrx[i + 2]
                         ? 1
                         : 0;
    }
    EXPECT_EQ(differing, 0U) << "of " << expected.Bgrx.size() / 4 << " pixels";
}

} // namespace
