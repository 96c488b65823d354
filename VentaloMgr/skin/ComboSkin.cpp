#include "ComboSkin.h"

#include "ImageResources.h"
#include "PictureSets.h"

namespace {

// The field hands its picture to an owner, which deletes it on return.
void ReleaseImage(Gdiplus::Image** ppImage)
{
    CGdiplusImage image(*ppImage);
    *ppImage = nullptr;
}

// Above 1.25 a picture comes from the larger sets, at its size at the scale,
// where the combo box draws it unstretched; up to 1.25 as it always has.
void LoadPicture(Gdiplus::Image** ppField, LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, float fScale)
{
    if (PictureSetFactor(fScale) == 1) {
        LoadImageResource(ppField, pszName, pszType, hModule);
        return;
    }
    Gdiplus::Bitmap* pPicture = nullptr;
    float fDrawScale = 1.0f;
    if (hModule && !*ppField && LoadPictureForScale(pszName, hModule, fScale, &pPicture, &fDrawScale))
        *ppField = pPicture;
}

}  // namespace

BOOL LoadComboBoxImages(HMODULE hModule, ComboSkinRecord* pRecord, LPCWSTR pszNormal, LPCWSTR pszHover,
                        LPCWSTR pszClick, LPCWSTR pszRow, LPCWSTR pszRowHover, LPCWSTR pszBottom, LPCWSTR pszType,
                        HWND hOwner, int nX, int nY, float fScale, float fFontScale, HDC hBackDC)
{
    if (!pRecord)
        return FALSE;
    LoadPicture(&pRecord->m_pClickImage, pszClick, pszType, hModule, fScale);
    LoadPicture(&pRecord->m_pHoverImage, pszHover, pszType, hModule, fScale);
    LoadPicture(&pRecord->m_pNormalImage, pszNormal, pszType, hModule, fScale);
    LoadPicture(&pRecord->m_pRowImage, pszRow, pszType, hModule, fScale);
    LoadPicture(&pRecord->m_pRowHoverImage, pszRowHover, pszType, hModule, fScale);
    LoadPicture(&pRecord->m_pBottomImage, pszBottom, pszType, hModule, fScale);
    pRecord->m_hOwner = hOwner;
    pRecord->m_nX = nX;
    pRecord->m_nY = nY;
    pRecord->m_fScale = fScale;
    pRecord->m_fFontScale = fFontScale;
    pRecord->m_hBackDC = hBackDC;
    return TRUE;
}

BOOL ReleaseComboBoxImages(ComboSkinRecord* pRecord)
{
    if (!pRecord)
        return FALSE;
    ReleaseImage(&pRecord->m_pClickImage);
    ReleaseImage(&pRecord->m_pHoverImage);
    ReleaseImage(&pRecord->m_pNormalImage);
    ReleaseImage(&pRecord->m_pRowImage);
    ReleaseImage(&pRecord->m_pRowHoverImage);
    ReleaseImage(&pRecord->m_pBottomImage);
    return TRUE;
}
