#include "ComboSkin.h"

#include "ImageResources.h"

namespace {

// The field hands its picture to an owner, which deletes it on return.
void ReleaseImage(Gdiplus::Image** ppImage)
{
    CGdiplusImage image(*ppImage);
    *ppImage = nullptr;
}

}  // namespace

BOOL LoadComboBoxImages(HMODULE hModule, ComboSkinRecord* pRecord, LPCWSTR pszNormal, LPCWSTR pszHover,
                        LPCWSTR pszClick, LPCWSTR pszRow, LPCWSTR pszRowHover, LPCWSTR pszBottom, LPCWSTR pszType,
                        HWND hOwner, int nX, int nY, float fScale, float fFontScale, HDC hBackDC)
{
    if (!pRecord)
        return FALSE;
    LoadImageResource(&pRecord->m_pClickImage, pszClick, pszType, hModule);
    LoadImageResource(&pRecord->m_pHoverImage, pszHover, pszType, hModule);
    LoadImageResource(&pRecord->m_pNormalImage, pszNormal, pszType, hModule);
    LoadImageResource(&pRecord->m_pRowImage, pszRow, pszType, hModule);
    LoadImageResource(&pRecord->m_pRowHoverImage, pszRowHover, pszType, hModule);
    LoadImageResource(&pRecord->m_pBottomImage, pszBottom, pszType, hModule);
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
