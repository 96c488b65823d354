/*
 * Keeps GDI objects and device contexts in scoped owners and draws through them. A context class
 * publishes its owner's handle with Show, so the drawing calls work the same whichever owner holds
 * it, and the release methods hide the handle before the owner frees it. For a surface, Create and
 * Create32 make a bitmap, Adopt selects it into a new memory context, and Release takes the pair
 * apart again.
 */
#include "WfxGdi.h"

#include <utility>

#include "WfxWnd.h"

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // An occupied wrapper refuses a second object, so after FALSE the caller still owns hObject.
    if (!hObject || m_object)
        return FALSE;
    m_object.reset(hObject);
    return TRUE;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_object)
        return FALSE;
    m_object.reset();
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // Checked before the bitmap is made, because Attach would refuse it afterwards and nobody
    // would own it.
    if (GetSafeHandle() || !pDC)
        return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CDC::Attach(HDC hDC)
{
    // m_hDC is set for a borrowed context too, so a borrowing CDC also refuses.
    if (!hDC || m_hDC)
        return FALSE;
    m_owned.reset(hDC);
    Show(hDC, hDC);
    return TRUE;
}

HDC CDC::Detach()
{
    // For a borrowed context m_owned is empty: the result is null, yet this object stops showing
    // the handle.
    Show(nullptr, nullptr);
    return m_owned.release();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC)
        return FALSE;
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    // Tests the owner, not m_hDC, so a borrowed context is refused and stays usable.
    if (!m_owned)
        return FALSE;
    Show(nullptr, nullptr);
    m_owned.reset();
    return TRUE;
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
    // A separate attribute context gets the same origin, so both use the same logical coordinates.
    // The origin returned is the output context's, or (0, 0) without one.
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::SetWindowOrgEx(m_hAttribDC, x, y, nullptr);
    if (m_hDC)
        ::SetWindowOrgEx(m_hDC, x, y, &ptOld);
    return ptOld;
}

BOOL CDC::AlphaBlend(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, BYTE constantAlpha,
                     BOOL bSourceAlpha)
{
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC)
        return FALSE;
    // Without AC_SRC_ALPHA, constantAlpha alone weighs the source: 255 copies it, 0 leaves the
    // target as it was.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, constantAlpha, static_cast<BYTE>(bSourceAlpha ? AC_SRC_ALPHA : 0)};
    // gdi32's own AlphaBlend: msimg32.dll, which exports it too, is no known
    // DLL, and a static import of it would be looked for beside the program.
    return ::GdiAlphaBlend(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, nWidth, nHeight, blend);
}

BOOL CSurfaceDC::Create(HDC hModelDC, int nWidth, int nHeight)
{
    Release();
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    if (hModelDC)
        return Adopt(::CreateCompatibleBitmap(hModelDC, nWidth, nHeight));
    // The screen serves as the model because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    const CWindowDCHandle screen = ScopedGetDC(nullptr);
    return screen && Adopt(::CreateCompatibleBitmap(screen.get(), nWidth, nHeight));
}

BOOL CSurfaceDC::Create32(int nWidth, int nHeight, DWORD dwFill, DWORD** ppBits)
{
    Release();
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nWidth;
    // A negative height puts the top row first: pixel (x, y) is at index y * nWidth + x, so (3, 2)
    // in a surface 10 wide is index 23.
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    if (!Adopt(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0)))
        return FALSE;
    DWORD* pPixels = static_cast<DWORD*>(pBits);
    for (size_t i = 0, n = static_cast<size_t>(nWidth) * nHeight; i < n; ++i)
        pPixels[i] = dwFill;
    if (ppBits)
        *ppBits = pPixels;
    return TRUE;
}

BOOL CSurfaceDC::Adopt(HBITMAP hBitmap)
{
    Release();
    // Locals free themselves in the reverse order on every failure below.
    CGdiObjectHandle<HBITMAP> bitmap(hBitmap);
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(hBitmap, sizeof(info), &info))
        return FALSE;
    CMemoryDCHandle dc(::CreateCompatibleDC(nullptr));
    if (!dc)
        return FALSE;
    CSelectedObject selection = ScopedSelectObject(dc.get(), hBitmap);
    if (!selection)
        return FALSE;
    // The members are filled only when no step can fail any more, so a surface is either complete
    // or empty.
    m_bitmap = std::move(bitmap);
    m_dc = std::move(dc);
    m_selection = std::move(selection);
    Show(m_dc.get(), m_dc.get());
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    return TRUE;
}

void CSurfaceDC::Release()
{
    Show(nullptr, nullptr);
    // The selection ends first, since GDI does not delete a bitmap that is still selected into a
    // context.
    m_selection.reset();
    m_dc.reset();
    m_bitmap.reset();
    m_nWidth = 0;
    m_nHeight = 0;
}

void CSurfaceDC::Swap(CSurfaceDC& other)
{
    std::swap(m_bitmap, other.m_bitmap);
    std::swap(m_dc, other.m_dc);
    std::swap(m_selection, other.m_selection);
    std::swap(m_nWidth, other.m_nWidth);
    std::swap(m_nHeight, other.m_nHeight);
    // After the exchange each object still shows the context it held before, so both must show
    // their new one; an empty surface shows null.
    Show(m_dc.get(), m_dc.get());
    other.Show(other.m_dc.get(), other.m_dc.get());
}

BOOL CSurfaceDC::DeleteDC()
{
    if (!m_dc)
        return FALSE;
    Release();
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_paint(ScopedBeginPaint(pWnd ? pWnd->m_hWnd : nullptr))
{
    Show(m_paint.get(), m_paint.get());
}

BOOL CPaintDC::DeleteDC()
{
    if (!m_paint)
        return FALSE;
    Show(nullptr, nullptr);
    m_paint.reset();
    return TRUE;
}

CClientDC::CClientDC(HWND hWnd, BOOL bWholeWindow)
    : m_window(bWholeWindow ? ScopedGetWindowDC(hWnd) : ScopedGetDC(hWnd))
{
    Show(m_window.get(), m_window.get());
}

CClientDC::CClientDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr, FALSE) {}

BOOL CClientDC::DeleteDC()
{
    if (!m_window)
        return FALSE;
    Show(nullptr, nullptr);
    m_window.reset();
    return TRUE;
}

CWindowDC::CWindowDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr, TRUE) {}
