// A text the page draws, as a window that screen readers read: a static
// text control over the text's rectangle whose window text is the text as
// drawn. The page shows the text itself, so this window paints nothing and
// lets the mouse through; it only gives the system's static-text proxy,
// which every screen reader uses, something to read.
#pragma once

#include <memory>
#include <vector>

#include "WfxWnd.h"

class CPageTextWnd : public CWnd {
public:
    // A visible child of hOwner over rc (owner client pixels), not a tab stop.
    BOOL CreateOver(HWND hOwner, const RECT& rc, LPCWSTR pszText);
    // A changed text is told to accessibility clients (name change).
    void SetText(LPCWSTR pszText);
    const RECT& Rect() const { return m_rc; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    RECT m_rc = {};
};

// TRUE for a window made by CPageTextWnd: it shows nothing of its own, so
// whoever repaints the page under its children paints under it too.
BOOL IsPageTextWindow(HWND hWnd);

// A page's texts for readers, one window per drawn rectangle, in drawing
// order; drawing the same rectangle again changes that window's text.
class CPageTexts {
public:
    void Show(HWND hOwner, const RECT& rc, LPCWSTR pszText);
    // Puts the texts first in the z-order, in drawing order, so that readers
    // meet them before the page's controls.
    void PlaceBeforeControls() const;
    void Clear() { m_texts.clear(); }

private:
    std::vector<std::unique_ptr<CPageTextWnd>> m_texts;
};
