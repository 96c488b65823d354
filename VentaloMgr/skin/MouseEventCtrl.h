// The hot-region tracker of a caption-less dialog: numbered rectangles that the
// dialog draws and handles itself (the caption strip, the check box), the
// region under the pointer and the region where the left button went down.
#pragma once

#include <windows.h>

#include <memory>

// A region in client pixels, as floats because the check box's region ends
// where its measured label ends. Kept free of GDI+ so that the tracker needs
// nothing but the window it tracks.
struct MouseRegion {
    float fX;
    float fY;
    float fWidth;
    float fHeight;
};

// Not a window: the owner feeds it every WM_MOUSEMOVE and keeps the other
// fields itself. On WM_LBUTTONDOWN and WM_LBUTTONDBLCLK it sets m_nPressed to
// m_nHot; on WM_LBUTTONUP a region was clicked when m_nPressed equals m_nHot
// (then m_nPressed := -1); on WM_MOUSELEAVE it clears m_bTracking and sets
// m_nHot to -1.
class CMouseEventCtrl {
public:
    CMouseEventCtrl() = default;
    virtual ~CMouseEventCtrl() {}
    CMouseEventCtrl(const CMouseEventCtrl&) = delete;
    CMouseEventCtrl& operator=(const CMouseEventCtrl&) = delete;

    // The owner window and the bounds of the tracked area, in client pixels.
    void Init(HWND hWnd, int nWidth, int nHeight);

    // Copies nCount regions, index 0 first. Regions are set once: a second
    // call, or one without any region, returns FALSE and changes nothing.
    BOOL SetRegions(const MouseRegion* pRegions, int nCount);

    // For every WM_MOUSEMOVE, with its client position. Stores the region
    // under the point in *pNew. Returns TRUE when that differs from m_nHot,
    // storing the previous m_nHot in *pOld and making the new one hot; FALSE
    // otherwise. Requests a leave notification when none is outstanding.
    BOOL OnMouseMove(POINT point, int* pOld, int* pNew);

    // The lowest-indexed region containing the point, or -1 when the point is
    // outside 0..m_nWidth / 0..m_nHeight (both bounds inclusive) or in none.
    int HitTest(int x, int y) const;

    BOOL m_bTracking = FALSE;   // a WM_MOUSELEAVE has been requested and not yet arrived
    int m_nWidth = 0;           // right bound of the tracked area
    int m_nHeight = 0;          // bottom bound of the tracked area
    int m_nHot = -1;            // region under the pointer, -1 for none
    int m_nPressed = -1;        // region where the left button went down (kept by the owner)
    std::unique_ptr<MouseRegion[]> m_pRegions;
    int m_nRegions = 0;
    HWND m_hWnd = NULL;         // borrowed: the owner window, for the leave notification
};
