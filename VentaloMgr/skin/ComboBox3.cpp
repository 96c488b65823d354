/*
 * Holds the items, the selection and six composed pictures of a combo box, and mediates between
 * its face window and its list window. Init comes before CreateFace, because it sets the size,
 * owner, font and pictures that the face is built from. OpenList makes a list from the same state,
 * and the list answers through SelectFromList or DismissList. Choices made there or through
 * StepSelection end in NotifyOwner, while SetCurSel and AddString change the selection silently.
 * Both windows get pointers to the pictures held here, so the pictures must outlive them.
 */
#include "ComboBox3.h"

#include <cwchar>
#include <new>

#include "ComboBoxBtn3.h"
#include "ComboBoxList3.h"
#include "DisplayScale.h"
#include "ImageScaling.h"

namespace {

// The list pictures are composed over opaque black, so every list pixel is
// opaque whatever the picture's own alpha.
const Gdiplus::ARGB kOpaqueBlack = 0xFF000000;

}  // namespace

// List width and row height are differences of rounded sizes, so they stay whole pixels relative
// to the face. At scale 1.25 the face is 204 by 49, the list 204 - 21 = 183 wide and a row 49 - 20
// = 29 high; the horizontal offset is trunc(-9.25) = -9.
ComboMetrics ComputeComboMetrics(float fScale)
{
    ComboMetrics m = {};
    m.nFaceWidth = ScaledSize(163, fScale);
    m.nFaceHeight = ScaledSize(39, fScale);
    m.nFaceTextInset = ScaledSize(19, fScale);
    m.nListTextInset = ScaledSize(11, fScale);
    // Rounded as a negative value (away from zero), then subtracted.
    m.nListOffsetX = static_cast<int>(-7 * fScale - 0.5);
    m.nListOverlap = ScaledSize(6, fScale);
    m.nListWidth = m.nFaceWidth - ScaledSize(17, fScale);
    m.nRowHeight = m.nFaceHeight - ScaledSize(16, fScale);
    m.nBottomHeight = ScaledSize(4, fScale);
    return m;
}

CComboBox3::CComboBox3()
    : m_nX(0),
      m_nY(0),
      m_nWidth(0),
      m_nHeight(0),
      m_metrics(ComputeComboMetrics(1.0f)),
      m_fScale(1.0f),
      m_font(MakeComboFont(1.0f)),
      m_hOwner(nullptr),
      m_nSelection(-1)
{
}

CComboBox3::~CComboBox3()
{
    Destroy();
}

bool CComboBox3::Init(const ComboSkinRecord& record)
{
    m_metrics = ComputeComboMetrics(record.m_fScale);
    m_fScale = record.m_fScale;
    m_nX = record.m_nX;
    m_nY = record.m_nY;
    m_nWidth = m_metrics.nFaceWidth;
    m_nHeight = m_metrics.nFaceHeight;
    m_hOwner = record.m_hOwner;
    m_font = MakeComboFont(record.m_fFontScale);
    m_items.clear();
    m_nSelection = -1;

    // Comes after the metrics, scale and position are set, since composing reads them from the
    // members rather than from the record.
    ComposeLooks(record);
    return true;
}

// The record's scale, position and owner are not read here, so a change of size needs Init.
void CComboBox3::Restyle(const ComboSkinRecord& record)
{
    m_font = MakeComboFont(record.m_fFontScale);
    ComposeLooks(record);
    // The face sees the recomposed pictures through its pointers, but the font has to be handed to
    // it.
    if (m_pFace) {
        m_pFace->SetFont(m_font);
        m_pFace->Refresh();
    }
}

void CComboBox3::ComposeLooks(const ComboSkinRecord& record)
{
    ComposeFaceImage(&m_normalImage, record.m_pNormalImage, record.m_hBackDC, kRolePage, kRolePageText);
    ComposeFaceImage(&m_hoverImage, record.m_pHoverImage, record.m_hBackDC, kRoleHot, kRoleHotText);
    ComposeFaceImage(&m_clickImage, record.m_pClickImage, record.m_hBackDC, kRoleHot, kRoleHotText);
    ComposeListImage(&m_rowImage, record.m_pRowImage, m_metrics.nRowHeight, kRolePage, true);
    ComposeListImage(&m_rowHoverImage, record.m_pRowHoverImage, m_metrics.nRowHeight, kRoleHot, false);
    // The bottom strip is filled with the border colour, so in the system's colours it closes the
    // outline that the rows' side edges begin.
    ComposeListImage(&m_bottomImage, record.m_pBottomImage, m_metrics.nBottomHeight, kRoleBorder, false);
}

void CComboBox3::ComposeFaceImage(CSurfaceDC* pImage, Gdiplus::Image* pPicture, HDC hBackDC, SchemeRole fill,
                                  SchemeRole text)
{
    // The page under the face shows through the picture's transparent margin.
    if (!pImage->Create(nullptr, m_nWidth, m_nHeight))
        return;
    if (hBackDC)
        ::BitBlt(*pImage, 0, 0, m_nWidth, m_nHeight, hBackDC, m_nX, m_nY, SRCCOPY);
    if (g_skinScheme.bSystemColours) {
        // The plate covers only the picture's solid part, so the page copied above stays visible
        // in the margin around it.
        const RECT rc = SolidBounds(pPicture, m_nWidth, m_nHeight);
        const int nPlateWidth = rc.right - rc.left;
        const int nPlateHeight = rc.bottom - rc.top;
        FillSolid(*pImage, rc.left, rc.top, nPlateWidth, nPlateHeight, g_skinScheme.Colour(fill));
        const int nEdge = SchemeEdge(m_fScale);
        FrameSolid(*pImage, rc.left, rc.top, nPlateWidth, nPlateHeight, nEdge, g_skinScheme.Colour(kRoleBorder));
        // The drop-down arrow: a triangle of whole pixels, centred in the
        // plate's last 27 design units, as the pictures place theirs.
        const int nHalf = ScaledSize(4, m_fScale);
        const int cx = rc.right - ScaledSize(14, m_fScale);
        const int yTop = rc.top + (nPlateHeight - nHalf) / 2;
        // Each row is two pixels narrower than the one above: with nHalf at 4 the widths are 9, 7,
        // 5 and 3, all centred on cx.
        for (int i = 0; i < nHalf; ++i)
            FillSolid(*pImage, cx - (nHalf - i), yTop + i, 2 * (nHalf - i) + 1, 1, g_skinScheme.Colour(text));
        return;
    }
    if (!pPicture)
        return;
    // A stretched picture is drawn one pixel larger each way, so that its
    // resampled right and bottom edges fall outside the face and the face
    // ends on solid pixels.
    const bool bOwnSize = static_cast<int>(pPicture->GetWidth()) == m_nWidth
                          && static_cast<int>(pPicture->GetHeight()) == m_nHeight;
    // At scale 1.25, for example, a picture of another size is drawn 205 by 50 into the 204 by 49
    // face. One that already has the face's size is drawn without the extra pixel, so it is not
    // resampled.
    Gdiplus::Graphics graphics(static_cast<HDC>(*pImage));
    if (graphics.GetLastStatus() == Gdiplus::Ok)
        graphics.DrawImage(pPicture, 0, 0, bOwnSize ? m_nWidth : m_nWidth + 1, bOwnSize ? m_nHeight : m_nHeight + 1);
}

void CComboBox3::ComposeListImage(CSurfaceDC* pImage, Gdiplus::Image* pPicture, int nHeight, SchemeRole fill,
                                  bool bSideEdges)
{
    // Released first, so that a failure below leaves an empty picture and not one from the
    // previous scheme.
    pImage->Release();
    const int nWidth = m_metrics.nListWidth;
    if (g_skinScheme.bSystemColours) {
        DWORD* pBits = nullptr;
        if (nWidth <= 0 || nHeight <= 0 || !pImage->Create32(nWidth, nHeight, g_skinScheme.Argb(fill), &pBits))
            return;
        if (bSideEdges) {
            const int nEdge = SchemeEdge(m_fScale);
            CSolidCanvas canvas(pBits, nWidth, nHeight);
            canvas.Fill(0, 0, nEdge, nHeight, g_skinScheme.Colour(kRoleBorder));
            canvas.Fill(nWidth - nEdge, 0, nEdge, nHeight, g_skinScheme.Colour(kRoleBorder));
        }
        return;
    }
    if (!pPicture || nWidth <= 0 || nHeight <= 0)
        return;
    Gdiplus::Bitmap canvas(nWidth, nHeight, PixelFormat32bppPARGB);
    if (canvas.GetLastStatus() != Gdiplus::Ok)
        return;
    {
        // The drawing context goes before the canvas is converted.
        Gdiplus::Graphics graphics(&canvas);
        if (graphics.GetLastStatus() != Gdiplus::Ok)
            return;
        graphics.DrawImage(pPicture, 0, 0, nWidth, nHeight);
    }
    HBITMAP hBitmap = nullptr;
    // GetHBITMAP creates a bitmap that its caller has to free; it is handed to pImage instead of
    // being deleted here.
    if (canvas.GetHBITMAP(Gdiplus::Color(kOpaqueBlack), &hBitmap) == Gdiplus::Ok)
        pImage->Adopt(hBitmap);
}

bool CComboBox3::CreateFace()
{
    if (m_pFace)
        return true;
    ComboFaceSetup setup = {&m_normalImage, &m_hoverImage, &m_clickImage, m_nX, m_nY, m_nWidth, m_nHeight,
                            m_metrics.nFaceTextInset, m_font, m_hOwner};
    std::unique_ptr<CComboBoxBtn3> pFace(new (std::nothrow) CComboBoxBtn3(this, setup));
    if (!pFace || !pFace->CreateFace())
        return false;
    // Stored only once the window exists, so the other methods see either no face or a working
    // one.
    m_pFace = std::move(pFace);
    // A selection made with SetCurSel before the face existed is kept; the first item is only the
    // fallback.
    if (!m_items.empty() && m_nSelection < 0)
        m_nSelection = 0;
    if (m_nSelection >= 0)
        ShowSelection();
    return true;
}

bool CComboBox3::AddString(int nPosition, LPCWSTR pszText)
{
    // The limit matches the text buffer in ComboSelInfo, so NotifyOwner never has to cut an item
    // short.
    if (!pszText || wcslen(pszText) > static_cast<size_t>(kComboTextMax))
        return false;
    const int nCount = GetCount();
    if (nPosition == -1)
        m_items.emplace_back(pszText);
    else if (nPosition >= 0 && nPosition < nCount)
        m_items.emplace(m_items.begin() + nPosition, pszText);
    else
        return false;

    if (m_pFace) {
        if (m_items.size() == 1)
            m_nSelection = 0;
        // The selected index may now name another item, so the face is refreshed. With A and B and
        // index 1 selected, an insertion at 0 makes the face show A.
        if (m_nSelection >= 0)
            ShowSelection();
    }
    return true;
}

bool CComboBox3::SetCurSel(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    m_nSelection = nIndex;
    ShowSelection();
    return true;
}

// The pointer belongs to the stored string and holds only until the items change. Index -1,
// meaning no selection, gives null.
LPCWSTR CComboBox3::GetItemText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<size_t>(nIndex)].c_str() : nullptr;
}

// Without a face the selection is merely stored; CreateFace shows it later.
void CComboBox3::ShowSelection()
{
    if (!m_pFace)
        return;
    m_pFace->SetText(GetItemText(m_nSelection));
    m_pFace->Refresh();
}

bool CComboBox3::OpenList()
{
    m_pList.reset();
    // At scale 1 the list starts 7 pixels right of the face's left edge, since the offset is -7
    // and is subtracted, and 39 - 6 = 33 pixels below its top.
    ComboListSetup setup = {&m_rowImage,
                            &m_rowHoverImage,
                            &m_bottomImage,
                            m_nX - m_metrics.nListOffsetX,
                            m_nY + m_nHeight - m_metrics.nListOverlap,
                            m_metrics.nListWidth,
                            m_metrics.nRowHeight,
                            m_metrics.nBottomHeight,
                            m_metrics.nListTextInset,
                            m_font,
                            m_hOwner,
                            m_nSelection};
    std::unique_ptr<CComboBoxList3> pList(new (std::nothrow) CComboBoxList3(this, setup, m_items));
    if (!pList)
        return false;
    pList->RedrawList();
    if (!pList->CreateList())
        return false;
    // Until this point GetList returns null, so a list that could not be created is never
    // reachable.
    m_pList = std::move(pList);
    return true;
}

void CComboBox3::SelectFromList(int nIndex)
{
    if (!m_pFace)
        return;
    // No row was highlighted (the list opened without a selection), or the
    // list was empty: treated as Escape, the selection stays as it was.
    if (nIndex < 0 || nIndex >= GetCount()) {
        DismissList();
        return;
    }
    m_pFace->SetFocus();
    m_nSelection = nIndex;
    ShowSelection();
    m_pFace->ShowClosed();
    // The owner is told last, when the selection is stored and the face already shows it closed.
    NotifyOwner();
}

// An index outside the items leaves the face's text as it is.
void CComboBox3::PreviewItem(int nIndex)
{
    if (!m_pFace || !GetItemText(nIndex))
        return;
    m_pFace->SetText(GetItemText(nIndex));
    m_pFace->Refresh();
}

void CComboBox3::DismissList()
{
    if (!m_pFace)
        return;
    m_pFace->SetFocus();
    // Back to the value the face had when the list opened (none without a
    // selection); ShowClosed redraws it.
    m_pFace->SetText(GetItemText(m_nSelection));
    m_pFace->ShowClosed();
}

bool CComboBox3::StepSelection(int nDelta)
{
    // With no selection, a step of 1 goes from -1 to 0 and selects the first item, while a step of
    // -1 gives -2 and is refused.
    const int nNew = m_nSelection + nDelta;
    if (nNew < 0 || nNew >= GetCount())
        return false;
    m_nSelection = nNew;
    ShowSelection();
    NotifyOwner();
    return true;
}

// The selection must name an item, because the text is copied without a null check; both callers
// make sure of that first. SendMessage returns only after the owner has handled the message, so
// info can live on the stack.
void CComboBox3::NotifyOwner()
{
    ComboSelInfo info = {};
    wcsncpy(info.m_szText, GetItemText(m_nSelection), kComboTextMax);
    info.m_szText[kComboTextMax] = L'\0';
    info.m_nIndex = m_nSelection;
    ::SendMessageW(m_hOwner, WM_COMBO_SELCHANGE, 0, reinterpret_cast<LPARAM>(&info));
}

void CComboBox3::Destroy()
{
    // The windows go before the pictures and items they draw from. The reset clears m_pFace before
    // it deletes the face, so a call such as DismissList arriving during the teardown finds no
    // face and returns.
    m_pFace.reset();
    m_pList.reset();
    m_items.clear();
    m_nSelection = -1;
    m_normalImage.Release();
    m_hoverImage.Release();
    m_clickImage.Release();
    m_rowImage.Release();
    m_rowHoverImage.Release();
    m_bottomImage.Release();
}
