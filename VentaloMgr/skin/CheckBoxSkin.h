// The check box of the reminder and settings pages. It is not a window but a
// painter: it draws its looks into the owner's back buffer and copies the
// frames of a fade to the owner window's surface. The owner keeps the checked
// value, follows the mouse and says which look is due; nothing is sent back.
//
// All looks are composed once, in Create, from the page picture under the
// check box: six box images (the cells of the CHX_CHECK strip) and three label
// images (normal, hovered, pressed). A change of look afterwards costs only
// copies and blends of these small surfaces. The looks are 32-bit surfaces
// with premultiplied alpha (opaque wherever the page is); the snapshots a fade
// starts from are in the screen's format. With the system's colours
// (SkinScheme.h) the six boxes are drawn in them instead of the strip's
// cells, which still give the box's size.
#pragma once

#include <windows.h>

#include "WfxGdi.h"
#include "WfxString.h"

// The look of the box: 1 if checked, + 2 if hovered, + 4 if pressed; a
// pressed box does not count as hovered as well.
constexpr int CheckBoxStateIndex(bool bChecked, bool bHovered, bool bPressed)
{
    return (bChecked ? 1 : 0) + (bPressed ? 4 : (bHovered ? 2 : 0));
}

// The look of the label for a state index: 0 normal, 1 hovered, 2 pressed.
constexpr int CheckBoxLabelIndex(int nState)
{
    return nState / 2;
}

// The factor by which the six-cell strip of nStripWidth pixels, drawn at
// nSetFactor times its design size, is scaled at fDisplayScale: 1.0 where the
// scale is the set's own, else the one that makes the scaled strip a whole
// multiple of six pixels wide, 6 x trunc(s x (w / f / 6) + 0.5) / w, so that
// all cells keep one whole width.
float CheckBoxStripScale(float fDisplayScale, int nStripWidth, int nSetFactor = 1);

class CCheckBoxSkin {
public:
    // An area of the back buffer, in pixels.
    struct Area {
        int x;
        int y;
        int width;
        int height;
    };

    static constexpr int kBoxLooks = 6;    // state indexes 0 to 5
    static constexpr int kLabelLooks = 3;  // label indexes 0 to 2

    CCheckBoxSkin();
    virtual ~CCheckBoxSkin();
    CCheckBoxSkin(const CCheckBoxSkin&) = delete;
    CCheckBoxSkin& operator=(const CCheckBoxSkin&) = delete;

    // Lays the check box out in the rectangle (x, y, width, height) of the
    // back buffer, which already holds the page picture: the box at the left,
    // vertically centred, the label nGap pixels to the right of the box's left
    // edge. Composes every look from the back buffer's pixels there; the
    // label is drawn with the alignment code and the style code of each look.
    // Fades run timer kCheckBoxFadeTimer on hOwnerWnd, whose handler calls
    // OnFadeTimer, and show their frames on hWindowDC; both surfaces stay the
    // owner's. Without the CHX_CHECK picture the box is left out (cell size 0)
    // and only the label is shown. A second call starts over. Always true.
    bool Create(HWND hOwnerWnd, HDC hWindowDC, HDC hBackDC, float fX, float fY, float fWidth, float fHeight,
                int nGap, const CString& strText, int nAlign, int nNormalStyle, int nHoverStyle,
                int nPressedStyle);

    // Shows the look of the state index (0 to 5; others are ignored). Without
    // animation it is drawn into the back buffer only, and a running fade goes
    // on. With animation a five-frame fade starts from what the back buffer
    // shows now, and each frame is copied to the window surface as well.
    void ChangeState(int nState, bool bAnimate);

    // One frame of the running fade; for the owner's WM_TIMER of
    // kCheckBoxFadeTimer. A tick when no fade runs changes nothing.
    void OnFadeTimer();

    // Underlines the label's access key (bShown) or not, at once: the
    // dialog's keyboard cues came or went. Nothing changes for a label
    // without a key. Cues start hidden.
    void ShowAccessKey(bool bShown);

    // Frees every composed look and both snapshots; safe when none was made.
    void ReleaseImages();

    // The whole check-box area: the owner's hit area, and what a fade frame
    // copies to the window.
    const Area& WholeRect() const { return m_wholeRect; }
    const Area& LabelRect() const { return m_labelRect; }
    int BoxX() const { return m_boxX; }
    int BoxY() const { return m_boxY; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    bool IsFading() const { return m_fading != 0; }

private:
    void ComposeBoxImages(CDC* pBack, CSurfaceDC* pStrip);
    void ComposeLabelImages(CDC* pBack, const CString& strText, int nAlign, const int (&styles)[kLabelLooks]);
    // The label image of a label index, with or without the underlined key.
    CSurfaceDC* LabelImage(int nLabel);
    // Blends both targets over the back buffer at the opacity of m_step.
    void BlendTargets(CDC* pBack);
    // Copies m_wholeRect from the back buffer to the window surface.
    void ShowFrame(CDC* pBack);
    void StopFade();

    HDC m_hWindowDC;                      // the owner window's surface, borrowed
    HDC m_hBackDC;                        // the owner's back buffer, borrowed
    CSurfaceDC m_boxImages[kBoxLooks];    // by state index, cell size
    CSurfaceDC m_boxFrom;                 // the box area when a fade starts
    CSurfaceDC* m_boxTarget;              // the box image a fade moves to
    int m_cellWidth;                      // one cell of the scaled strip
    int m_cellHeight;
    CSurfaceDC m_labelImages[kLabelLooks];  // by label index, label size
    CSurfaceDC m_labelKeyImages[kLabelLooks];  // the same with the access key underlined
    bool m_bAccessKeyShown = false;
    int m_nState = 0;                     // the look last asked for
    CSurfaceDC m_labelFrom;               // the label area when a fade starts
    CSurfaceDC* m_labelTarget;            // the label image a fade moves to
    Area m_labelRect;
    int m_boxX;                           // the box's top-left corner
    int m_boxY;
    int m_step;                           // fade step, 1 to 5
    int m_fading;                         // timer kCheckBoxFadeTimer runs
    Area m_wholeRect;
    HWND m_hOwnerWnd;                     // borrowed
};
