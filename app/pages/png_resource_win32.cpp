#include "app/pages/png_resource.h"

#include <shlwapi.h>

bool LoadPngResource(CImage& image, HINSTANCE module, UINT resourceId) {
  image.Destroy();
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"PNG");
  if (resource == nullptr) return false;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  const DWORD size = ::SizeofResource(module, resource);
  if (bytes == nullptr || size == 0) return false;
  IStream* stream = ::SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
  if (stream == nullptr) return false;
  const HRESULT decoded = image.Load(stream);
  stream->Release();
  // The painter draws the pixels as ARGB: a picture without alpha would come
  // out as 24-bit rows it cannot read.
  if (FAILED(decoded) || image.IsNull() || image.GetBPP() != 32) {
    image.Destroy();
    return false;
  }
  return true;
}
