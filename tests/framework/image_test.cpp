/*
 * Decodes pictures from memory streams into CImage and checks the resulting bitmap byte by byte,
 * then does the same for a bitmap created empty. LoadPngResource supplies the PNG cases, and Pixel
 * computes addresses independently of CImage::GetPixelAddress, so the two can be compared.
 */
#include <gtest/gtest.h>

#include <shlwapi.h>

#include "framework/framework.h"

namespace {

// Loads a PNG resource of this test program the way the program loads its
// logo: the resource's bytes as a memory stream, decoded by CImage.
HRESULT LoadPngResource(CImage& image, UINT id) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
  if (resource == nullptr) return E_FAIL;
  HGLOBAL loaded = ::LoadResource(module, resource);
  // A locked resource belongs to the module and needs no release. Each failure up to the stream
  // ends in the same E_FAIL, while a decoding error keeps its own code.
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  IStream* stream = bytes != nullptr ? ::SHCreateMemStream(static_cast<const BYTE*>(bytes), ::SizeofResource(module, resource)) : nullptr;
  if (stream == nullptr) return E_FAIL;
  const HRESULT result = image.Load(stream);
  stream->Release();
  return result;
}

// The pitch is signed and GetBits points at the top row. With a pitch of -8 and 32 bits, pixel (1,
// 1) lies at -8 + 4 = -4 bytes from there.
const BYTE* Pixel(const CImage& image, int x, int y) {
  return static_cast<const BYTE*>(image.GetBits()) + y * image.GetPitch() + x * (image.GetBPP() / 8);
}

TEST(CImageLoad, PngWithAlphaLoadsAsThirtyTwoBitsWithStraightAlpha) {
  CImage image;
  ASSERT_EQ(LoadPngResource(image, 201), S_OK);
  ASSERT_FALSE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetBPP(), 32);
  EXPECT_TRUE(image.HasAlphaChannel());
  EXPECT_EQ(image.GetPitch(), -8) << "a bottom-up DIB: rows run backwards from the top row";
  // Pixels are B, G, R, A.
  const BYTE* red = Pixel(image, 0, 0);
  EXPECT_EQ(red[0], 0);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[2], 255);
  EXPECT_EQ(red[3], 255);
  const BYTE* halfGreen = Pixel(image, 1, 0);
  // Straight alpha keeps green at 255 although alpha is 128; premultiplied pixels would hold about
  // 128 here.
  EXPECT_EQ(halfGreen[1], 255);
  EXPECT_EQ(halfGreen[3], 128);
  EXPECT_EQ(Pixel(image, 0, 1)[3], 0);
  const BYTE* white = Pixel(image, 1, 1);
  EXPECT_EQ(white[0], 255);
  EXPECT_EQ(white[3], 255);
  EXPECT_EQ(image.GetPixelAddress(1, 1), white);
}

TEST(CImageLoad, PngWithoutAlphaKeepsTwentyFourBits) {
  CImage image;
  ASSERT_EQ(LoadPngResource(image, 202), S_OK);
  EXPECT_EQ(image.GetBPP(), 24);
  EXPECT_FALSE(image.HasAlphaChannel());
  const BYTE* blue = Pixel(image, 0, 1);
  EXPECT_EQ(blue[0], 255);
  EXPECT_EQ(blue[2], 0);
}

TEST(CImageLoad, NotAPictureLeavesTheImageEmpty) {
  const BYTE junk[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  IStream* stream = ::SHCreateMemStream(junk, sizeof(junk));
  ASSERT_NE(stream, nullptr);
  CImage image;
  EXPECT_TRUE(FAILED(image.Load(stream)));
  EXPECT_TRUE(image.IsNull());
  stream->Release();
}

TEST(CImageCreate, ThirtyTwoBitImageWithReachablePixels) {
  CImage image;
  ASSERT_TRUE(image.Create(10, 5, 32, 1));
  // Ten pixels of 4 bytes make 40, negative because the rows run bottom-up.
  EXPECT_EQ(image.GetPitch(), -40);
  auto* pixel = static_cast<BYTE*>(image.GetPixelAddress(3, 4));
  ASSERT_NE(pixel, nullptr);
  // Byte 2 is red. Reading the same pixel through the DC shows that the address and the DC share
  // one bitmap.
  pixel[2] = 200;
  HDC dc = image.GetDC();
  EXPECT_EQ(::GetPixel(dc, 3, 4), RGB(200, 0, 0));
  image.ReleaseDC();
  // Valid columns are 0 to 9, so x = 10 is the first one outside.
  EXPECT_EQ(image.GetPixelAddress(10, 0), nullptr);
  image.Destroy();
  EXPECT_TRUE(image.IsNull());
}

}  // namespace
