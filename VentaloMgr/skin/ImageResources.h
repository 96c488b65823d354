// Decoding the manager's pictures (PNG resources, type "IMAGE" in every
// caller) into GDI+ objects. Each loader returns TRUE and stores a new object
// that the caller owns and deletes, or returns FALSE and leaves the
// out-argument as it was.
#pragma once

#include "SkinGdiplus.h"

// A null module fails.
BOOL LoadBitmapResource(Gdiplus::Bitmap** ppBitmap, LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule);
// A null module fails.
BOOL LoadImageResource(Gdiplus::Image** ppImage, LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule);
// The type is always "IMAGE"; a null module means the executable itself.
BOOL LoadImageBitmap(LPCWSTR pszName, HMODULE hModule, Gdiplus::Bitmap** ppBitmap);
