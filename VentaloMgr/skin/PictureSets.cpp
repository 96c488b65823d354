/*
 * Chooses which embedded copy of a picture serves a display scale, and loads it.
 * LoadPictureForScale is the full path: LoadPictureFromSet walks down the sets until one has the
 * picture, and a copy from a larger set is then resampled. Callers must draw with the scale handed
 * back, not their own, or a resampled picture would be scaled twice.
 */
#include "PictureSets.h"

#include "DisplayScale.h"
#include "ImageResources.h"
#include "ImageScaling.h"

int PictureSetFactor(float fScale)
{
    if (fScale <= 1.25f)
        return 1;
    // The first match wins, so the factors must be in ascending order.
    for (int nFactor : kSkinPictureSetFactors) {
        if (static_cast<float>(nFactor) >= fScale)
            return nFactor;
    }
    return kSkinPictureSetFactors[kSkinPictureSetCount - 1];
}

std::wstring PictureSetName(LPCWSTR pszName, int nFactor)
{
    std::wstring name(pszName ? pszName : L"");
    if (nFactor > 1)
        name += L"_" + std::to_wstring(nFactor) + L"X";
    return name;
}

BOOL LoadPictureFromSet(LPCWSTR pszName, HMODULE hModule, float fScale, Gdiplus::Bitmap** ppBitmap, int* pnFactor)
{
    if (!pszName || !ppBitmap || !pnFactor)
        return FALSE;
    // A scale of 2.5 tries NAME_3X, then NAME_2X, then NAME.
    for (int nFactor = PictureSetFactor(fScale); nFactor >= 1; --nFactor) {
        if (LoadImageBitmap(PictureSetName(pszName, nFactor).c_str(), hModule, ppBitmap)) {
            *pnFactor = nFactor;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL LoadPictureForScale(LPCWSTR pszName, HMODULE hModule, float fScale, Gdiplus::Bitmap** ppBitmap,
                         float* pfDrawScale)
{
    if (!ppBitmap || !pfDrawScale)
        return FALSE;
    CGdiplusBitmap picture;
    int nFactor = 1;
    if (!LoadPictureFromSet(pszName, hModule, fScale, picture.receive(), &nFactor))
        return FALSE;
    // Tests the set actually found: after a fallback to the design set, the picture is still
    // unscaled.
    if (nFactor == 1) {
        *ppBitmap = picture.release();
        *pfDrawScale = fScale;
        return TRUE;
    }
    // Each set's pictures are exactly its factor times the design size.
    const int nWidth = ScaledSize(static_cast<int>(picture.get()->GetWidth()) / nFactor, fScale);
    // At scale 1.5, a 2X picture 200 high gives 200 / 2 = 100, then 150.
    const int nHeight = ScaledSize(static_cast<int>(picture.get()->GetHeight()) / nFactor, fScale);
    CGdiplusBitmap sized;
    if (!ResizeBitmap(picture.get(), nWidth, nHeight, sized.receive(), true))
        return FALSE;
    *ppBitmap = sized.release();
    *pfDrawScale = 1.0f;
    return TRUE;
}
