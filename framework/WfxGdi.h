// Rectangles, GDI objects and device contexts of the window framework: the
// small part that off-screen drawing needs.
//
// Ownership:
// - A CGdiObject (CBitmap) owns the object it created or attached and deletes
//   it when it is destroyed or DeleteObject is called; Detach hands it back.
//   Wrappers from CBitmap::FromHandle are temporaries that only borrow their
//   handle and never delete it.
// - A CDC owns the device context it created or attached and deletes it
//   (DeleteDC) when it is destroyed; Detach hands it back, which is what a
//   user of a borrowed context (GetDC, a paint context) must do before the
//   CDC goes away.
#pragma once

#include <windows.h>

class CDC;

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
    // owned by the calling thread and stays valid until DeleteTempMap on that
    // thread or the thread's end; the same handle gives the same wrapper.
    static CBitmap* FromHandle(HBITMAP hBitmap);
    // Frees the calling thread's temporaries (their handles stay untouched).
    static void DeleteTempMap();
};

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }

    // Takes ownership of hDC for output and attribute queries alike; fails
    // for a null handle or when this CDC already holds a context.
    BOOL Attach(HDC hDC);
    HDC Detach();
    // A memory context compatible with pDC (the screen for null).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Selects pBitmap and returns the bitmap selected before, as a temporary
    // (CBitmap::FromHandle); null on failure.
    CBitmap* SelectObject(CBitmap* pBitmap);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    int GetClipBox(LPRECT lpRect) const;
    // Returns the previous window origin.
    POINT SetWindowOrg(int x, int y);

    HDC m_hDC = nullptr;        // output
    HDC m_hAttribDC = nullptr;  // attribute queries; the same as m_hDC unless borrowed otherwise
    BOOL m_bPrinting = FALSE;   // set by whoever prepares a printer context
};
