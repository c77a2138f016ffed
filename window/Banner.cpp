#include "Banner.h"

#include "../resources/ResourceIds.h"

#include <wincodec.h>

#include <stdexcept>

namespace window {

namespace {

// Owns one COM interface pointer.
template <typename T> class TComPtr {
  public:
    TComPtr() = default;
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    ~TComPtr() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }
    T** out() { return &pointer_; }

  private:
    T* pointer_ = nullptr;
};

void Check(HRESULT result, const char* what) {
    if (FAILED(result)) {
        throw std::runtime_error(what);
    }
}

} // namespace

TUniqueBitmap LoadBanner(HINSTANCE instance) {
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(IDR_BANNER), MAKEINTRESOURCEW(10));
    if (found == nullptr) {
        throw std::runtime_error("The banner resource is missing");
    }
    auto* bytes = static_cast<BYTE*>(::LockResource(::LoadResource(instance, found)));
    const DWORD size = ::SizeofResource(instance, found);

    TComPtr<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          "The imaging component is not available");
    TComPtr<IWICStream> stream;
    Check(factory->CreateStream(stream.out()), "Cannot read the banner");
    Check(stream->InitializeFromMemory(bytes, size), "Cannot read the banner");
    TComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           decoder.out()),
          "Cannot decode the banner");
    TComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.out()), "Cannot decode the banner");
    TComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(converter.out()), "Cannot decode the banner");
    Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          "Cannot decode the banner");
    UINT width = 0;
    UINT height = 0;
    Check(converter->GetSize(&width, &height), "Cannot decode the banner");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    TUniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) {
        throw std::runtime_error("Cannot create the banner bitmap");
    }
    auto* pixelBytes = static_cast<BYTE*>(pixels);
    Check(converter->CopyPixels(nullptr, width * 4, width * height * 4, pixelBytes),
          "Cannot decode the banner");
    // The fourth byte of each pixel is left undefined; cleared, it tells the
    // picture control that the bitmap has no alpha channel, so the control
    // shows this bitmap itself instead of a premultiplied copy of its own.
    for (UINT i = 3; i < width * height * 4; i += 4) {
        pixelBytes[i] = 0;
    }
    return bitmap;
}

} // namespace window
