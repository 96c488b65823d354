#include "WfxGdi.h"

#include <utility>

#include "WfxThreadState.h"
#include "WfxWnd.h"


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
    return WfxTempBitmap(hBitmap);
}

void CBitmap::DeleteTempMap()
{
    WfxDeleteTempMaps();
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

BOOL CDC::AlphaBlend(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, BYTE constantAlpha,
                     BOOL bSourceAlpha)
{
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC)
        return FALSE;
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, constantAlpha, static_cast<BYTE>(bSourceAlpha ? AC_SRC_ALPHA : 0)};
    // gdi32's own AlphaBlend: msimg32.dll, which exports it too, is no known
    // DLL, and a static import of it would be looked for beside the program.
    return ::GdiAlphaBlend(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, nWidth, nHeight, blend);
}

CSurfaceDC::~CSurfaceDC()
{
    Release();
}

BOOL CSurfaceDC::Create(HDC hModelDC, int nWidth, int nHeight)
{
    Release();
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    HDC hScreen = hModelDC ? nullptr : ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hModelDC ? hModelDC : hScreen, nWidth, nHeight);
    if (hScreen)
        ::ReleaseDC(nullptr, hScreen);
    return Adopt(hBitmap);
}

BOOL CSurfaceDC::Create32(int nWidth, int nHeight, DWORD dwFill, DWORD** ppBits)
{
    Release();
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap || !Adopt(hBitmap))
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
    if (!hBitmap)
        return FALSE;
    BITMAP info = {};
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOriginal = hDC && ::GetObjectW(hBitmap, sizeof(info), &info) ? ::SelectObject(hDC, hBitmap) : nullptr;
    if (!hOriginal || hOriginal == HGDI_ERROR) {
        if (hDC)
            ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    CDC::Attach(hDC);
    m_hBitmap = hBitmap;
    m_hOriginalBitmap = hOriginal;
    m_nWidth = info.bmWidth;
    m_nHeight = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    return TRUE;
}

void CSurfaceDC::Release()
{
    if (m_hDC) {
        ::SelectObject(m_hDC, m_hOriginalBitmap);
        ::DeleteDC(CDC::Detach());
    }
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_hOriginalBitmap = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
}

void CSurfaceDC::Swap(CSurfaceDC& other)
{
    std::swap(m_hDC, other.m_hDC);
    std::swap(m_hAttribDC, other.m_hAttribDC);
    std::swap(m_hBitmap, other.m_hBitmap);
    std::swap(m_hOriginalBitmap, other.m_hOriginalBitmap);
    std::swap(m_nWidth, other.m_nWidth);
    std::swap(m_nHeight, other.m_nHeight);
}

BOOL CSurfaceDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    Release();
    return TRUE;
}

CDC* CDC::FromHandle(HDC hDC)
{
    return WfxTempDC(hDC);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    if (HDC hDC = m_hWnd ? ::BeginPaint(m_hWnd, &m_ps) : nullptr)
        Attach(hDC);
}

CPaintDC::~CPaintDC()
{
    CPaintDC::DeleteDC();
}

BOOL CPaintDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    Detach();
    return ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(HWND hWnd, BOOL bWholeWindow) : m_hWnd(hWnd)
{
    if (HDC hDC = bWholeWindow ? ::GetWindowDC(hWnd) : ::GetDC(hWnd))
        Attach(hDC);
}

CClientDC::CClientDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr, FALSE) {}

CClientDC::~CClientDC()
{
    CClientDC::DeleteDC();
}

BOOL CClientDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::ReleaseDC(m_hWnd, Detach()) == 1;
}

CWindowDC::CWindowDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr, TRUE) {}
