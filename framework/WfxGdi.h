// Rectangles, GDI objects and device contexts of the window framework: the
// small part that off-screen drawing needs.
//
// Ownership:
// - A CGdiObject (CBitmap) owns the object it created or attached and deletes
//   it when it is destroyed or DeleteObject is called; Detach hands it back.
//   Wrappers from CBitmap::FromHandle are temporaries that only borrow their
//   handle and never delete it.
// - A CDC owns the device context it created or attached and deletes it
//   (DeleteDC) when it is destroyed; Detach hands it back. Each kind of
//   context has its own form that frees it the way it must be freed:
//   CPaintDC (EndPaint), CClientDC and CWindowDC (ReleaseDC), CSurfaceDC (an
//   off-screen surface: its bitmap too). CDC::FromHandle wrappers only borrow.
#pragma once

#include <windows.h>

class CDC;
class CWnd;

class CRect : public RECT {
public:
    CRect() { SetRect(0, 0, 0, 0); }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& rc) { SetRect(rc.left, rc.top, rc.right, rc.bottom); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership; fails when this wrapper already holds an object.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the held object; FALSE when there is none or GDI refuses.
    BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject {
public:
    // A bitmap in the format of pDC's device; fails when this wrapper already
    // holds an object.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // A temporary wrapper that borrows hBitmap (null for a null handle). It is
    // owned by the calling thread and stays valid until the thread's message
    // loop is idle (WfxDeleteTempMaps) or the thread ends; the same handle
    // gives the same wrapper.
    static CBitmap* FromHandle(HBITMAP hBitmap);
    // Frees the calling thread's temporaries of every kind (their handles stay
    // untouched).
    static void DeleteTempMap();
};

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    // A temporary wrapper that borrows hDC, as CBitmap::FromHandle.
    static CDC* FromHandle(HDC hDC);
    BOOL IsPrinting() const { return m_bPrinting; }

    // Takes ownership of hDC for output and attribute queries alike; fails
    // for a null handle or when this CDC already holds a context.
    BOOL Attach(HDC hDC);
    HDC Detach();
    // A memory context compatible with pDC (the screen for null).
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the context this object owns (a surface frees its bitmap too).
    virtual BOOL DeleteDC();

    // Selects pBitmap and returns the bitmap selected before, as a temporary
    // (CBitmap::FromHandle); null on failure.
    CBitmap* SelectObject(CBitmap* pBitmap);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    int GetClipBox(LPRECT lpRect) const;
    // Returns the previous window origin.
    POINT SetWindowOrg(int x, int y);

    // Blends nWidth x nHeight of pSrcDC at (xSrc, ySrc) over this context at
    // (x, y) with the constant alpha: source-over with the source's own
    // premultiplied alpha when bSourceAlpha, else a plain cross-fade (for an
    // opaque source in the device's format, whose alpha bytes GDI drawing
    // leaves undefined).
    BOOL AlphaBlend(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, BYTE constantAlpha,
                    BOOL bSourceAlpha = TRUE);

    HDC m_hDC = nullptr;        // output
    HDC m_hAttribDC = nullptr;  // attribute queries; the same as m_hDC unless borrowed otherwise
    BOOL m_bPrinting = FALSE;   // set by whoever prepares a printer context
};

// The paint context of a window for one WM_PAINT: BeginPaint when made,
// EndPaint when destroyed.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    BOOL DeleteDC() override;

    PAINTSTRUCT m_ps = {};

private:
    HWND m_hWnd;
};

// A window's client-area context (GetDC), given back with ReleaseDC, never
// deleted.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    // bWholeWindow: the whole window's context (GetWindowDC) instead.
    explicit CClientDC(HWND hWnd, BOOL bWholeWindow = FALSE);
    ~CClientDC() override;
    BOOL DeleteDC() override;

private:
    HWND m_hWnd;
};

// A window's whole-window context (GetWindowDC), given back with ReleaseDC.
class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* pWnd);
};

// An off-screen surface: a memory context with a bitmap of its own selected
// into it. It owns both: releasing it selects the context's original bitmap
// back, deletes the context and then its bitmap (deleting the context alone
// would leave the bitmap behind). Use it for every surface a window holds.
class CSurfaceDC : public CDC {
public:
    CSurfaceDC() = default;
    ~CSurfaceDC() override;

    // A bitmap in the format of hModelDC (the screen for null). Any surface
    // held before is released first; on failure the surface is empty.
    BOOL Create(HDC hModelDC, int nWidth, int nHeight);
    // A top-down 32-bit DIB section, every pixel dwFill (premultiplied ARGB);
    // the bits are reported where asked.
    BOOL Create32(int nWidth, int nHeight, DWORD dwFill = 0, DWORD** ppBits = nullptr);
    // Takes ownership of hBitmap (also when it fails, which deletes it) and
    // selects it into a new memory context compatible with the screen.
    BOOL Adopt(HBITMAP hBitmap);
    // Frees the context and the bitmap; safe on an empty surface.
    void Release();
    // Exchanges what the two surfaces hold.
    void Swap(CSurfaceDC& other);
    BOOL DeleteDC() override;

    BOOL IsReady() const { return m_hDC != nullptr; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    operator HDC() const { return m_hDC; }

    // A surface's context stays with its bitmap.
    BOOL Attach(HDC) = delete;
    HDC Detach() = delete;

private:
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOriginalBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
