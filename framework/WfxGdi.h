// Rectangles, GDI objects and device contexts of the window framework: the
// small part that off-screen drawing needs.
//
// Ownership: every handle is held by one owner from ScopedHandles.h, kept
// privately by the class that frees it.
// - A CGdiObject (CBitmap) owns the object it created or attached and deletes
//   it when it is destroyed or DeleteObject is called; Detach hands it back.
// - A CDC made empty owns the memory context it creates or attaches; a CDC
//   made from a handle only borrows that handle for its own life and never
//   frees it: the form for a context a message hands in (CDC dc(hDC)). Each
//   kind of context that must be freed its own way has its own form: CPaintDC
//   (EndPaint), CClientDC and CWindowDC (ReleaseDC), CSurfaceDC (an
//   off-screen surface: its bitmap too).
#pragma once

#include <windows.h>

#include "ScopedHandles.h"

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
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_object.get(); }
    // Takes ownership; fails when this wrapper already holds an object.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach() { return m_object.release(); }
    // Deletes the held object; FALSE when there is none.
    BOOL DeleteObject();

private:
    CGdiObjectHandle<HGDIOBJ> m_object;
};

class CBitmap : public CGdiObject {
public:
    // A bitmap in the format of pDC's device; fails when this wrapper already
    // holds an object.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
};

class CDC {
public:
    CDC() = default;
    // Borrows hDC for this object's life, for output and attribute queries
    // alike; never frees it.
    explicit CDC(HDC hDC) : m_hDC(hDC), m_hAttribDC(hDC) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    HDC GetAttribHdc() const { return m_hAttribDC; }
    BOOL IsPrinting() const { return m_bPrinting; }
    // Whoever prepares a printer context says so; drawing helpers such as
    // CMemDC then draw on it directly.
    void SetPrinting(BOOL bPrinting) { m_bPrinting = bPrinting; }

    // Takes ownership of hDC (DeleteDC); fails for a null handle or when this
    // CDC already holds a context.
    BOOL Attach(HDC hDC);
    // Hands back the context this CDC owns (null for one it only borrows).
    HDC Detach();
    // A memory context compatible with pDC (the screen for null), owned.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the context this object owns (a surface frees its bitmap too);
    // FALSE when it owns none.
    virtual BOOL DeleteDC();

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

protected:
    // Draws through contexts held elsewhere: a derived class's own owner, or
    // a target borrowed for a while. Null for both shows nothing.
    void Show(HDC hDC, HDC hAttribDC)
    {
        m_hDC = hDC;
        m_hAttribDC = hAttribDC;
    }

private:
    CMemoryDCHandle m_owned;  // the memory context this CDC created or attached
    HDC m_hDC = nullptr;        // output
    HDC m_hAttribDC = nullptr;  // attribute queries; the same as m_hDC unless borrowed otherwise
    BOOL m_bPrinting = FALSE;
};

// The paint context of a window for one WM_PAINT: BeginPaint when made,
// EndPaint when destroyed.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    BOOL DeleteDC() override;
    const PAINTSTRUCT& PaintStruct() const { return m_paint.get().ps; }

private:
    CPaintDCHandle m_paint;
};

// A window's client-area context (GetDC), given back with ReleaseDC, never
// deleted.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    // bWholeWindow: the whole window's context (GetWindowDC) instead.
    explicit CClientDC(HWND hWnd, BOOL bWholeWindow = FALSE);
    BOOL DeleteDC() override;

private:
    CWindowDCHandle m_window;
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

    BOOL IsReady() const { return static_cast<bool>(m_dc); }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    operator HDC() const { return m_dc.get(); }

    // A surface's context stays with its bitmap.
    BOOL Attach(HDC) = delete;
    HDC Detach() = delete;

private:
    // Freed in the reverse order: the bitmap is selected out, then the
    // context goes, then the bitmap.
    CGdiObjectHandle<HBITMAP> m_bitmap;
    CMemoryDCHandle m_dc;
    CSelectedObject m_selection;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
