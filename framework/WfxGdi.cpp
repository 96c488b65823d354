#include "WfxGdi.h"

#include <new>
#include <vector>

namespace {

// The borrowing wrappers that CBitmap::FromHandle handed out on one thread.
// They are detached before they are freed, so no handle is ever deleted here.
class CTempBitmapMap {
public:
    CTempBitmapMap() = default;
    ~CTempBitmapMap() { Clear(); }
    CTempBitmapMap(const CTempBitmapMap&) = delete;
    CTempBitmapMap& operator=(const CTempBitmapMap&) = delete;

    CBitmap* Lookup(HBITMAP hBitmap)
    {
        for (CBitmap* pBitmap : m_items) {
            if (pBitmap->m_hObject == hBitmap)
                return pBitmap;
        }
        CBitmap* pBitmap = new (std::nothrow) CBitmap;
        if (!pBitmap)
            return nullptr;
        pBitmap->m_hObject = hBitmap;
        m_items.push_back(pBitmap);
        return pBitmap;
    }

    void Clear()
    {
        for (CBitmap* pBitmap : m_items) {
            pBitmap->Detach();
            delete pBitmap;
        }
        m_items.clear();
    }

private:
    std::vector<CBitmap*> m_items;
};

thread_local CTempBitmapMap t_tempBitmaps;

}  // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_hObject || !pDC)
        return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    if (!hBitmap)
        return nullptr;
    return t_tempBitmaps.Lookup(hBitmap);
}

void CBitmap::DeleteTempMap()
{
    t_tempBitmaps.Clear();
}

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC)
        return FALSE;
    HDC hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    if (!hDC)
        return FALSE;
    Attach(hDC);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (!m_hDC || !pBitmap || !pBitmap->m_hObject)
        return nullptr;
    HGDIOBJ hOld = ::SelectObject(m_hDC, pBitmap->m_hObject);
    if (!hOld || hOld == HGDI_ERROR)
        return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(hOld));
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    return ::GetClipBox(m_hDC, lpRect);
}

POINT CDC::SetWindowOrg(int x, int y)
{
    POINT ptOld = {0, 0};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::SetWindowOrgEx(m_hAttribDC, x, y, nullptr);
    if (m_hDC)
        ::SetWindowOrgEx(m_hDC, x, y, &ptOld);
    return ptOld;
}
