// The open list with the real pointer: the mouse capture that the list takes
// after unrolling is what brings it a click made anywhere else, and real
// pointer moves over it move the highlight.
#include <gtest/gtest.h>

#include "ComboTestSupport.h"

namespace {

// Another place on the screen than the other combo tests' owners.
const POINT kPointerOwnerAt = {700, 500};

void SendPointer(DWORD dwFlags, int x = 0, int y = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    if (dwFlags & MOUSEEVENTF_ABSOLUTE) {
        const int cx = GetSystemMetrics(SM_CXSCREEN);
        const int cy = GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = (x * 65535 + (cx - 1) / 2) / (cx - 1);
        input.mi.dy = (y * 65535 + (cy - 1) / 2) / (cy - 1);
    }
    SendInput(1, &input, sizeof(input));
}

class ComboPointer : public GdiplusTest {
protected:
    ComboPointer() : owner(kPointerOwnerAt) { GetCursorPos(&m_ptSaved); }
    ~ComboPointer() override { SetCursorPos(m_ptSaved.x, m_ptSaved.y); }

    void SetUp() override
    {
        GdiplusTest::SetUp();
        ASSERT_NE(HWND(NULL), owner.m_hWnd);
        SetForegroundWindow(owner.m_hWnd);
        combo = owner.MakeCombo(1.0f);
        ASSERT_NE(nullptr, combo->GetFace());
        ASSERT_TRUE(combo->AddString(-1, L"enable"));
        ASSERT_TRUE(combo->AddString(-1, L"disable"));
    }

    void TearDown() override
    {
        combo.reset();
        GdiplusTest::TearDown();
    }

    // Moves the real pointer to a point of the owner's client area.
    void PointerToOwner(int x, int y)
    {
        SendPointer(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, kPointerOwnerAt.x + x, kPointerOwnerAt.y + y);
        PumpDialogFor(owner.m_hWnd, 60);
    }

    void ClickHere()
    {
        SendPointer(MOUSEEVENTF_LEFTDOWN);
        SendPointer(MOUSEEVENTF_LEFTUP);
        PumpDialogFor(owner.m_hWnd, 100);
    }

    // A real click on the face, and the whole unroll.
    void OpenByPointer()
    {
        PointerToOwner(kFaceX + 20, kFaceY + 15);
        SendPointer(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpDialogUntil(owner.m_hWnd, [this] { return combo->GetList() != nullptr; }));
        SendPointer(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
        ASSERT_EQ(combo->GetList()->m_hWnd, GetCapture());
    }

    ComboOwner owner;
    std::unique_ptr<CComboBox3> combo;

private:
    POINT m_ptSaved = {0, 0};
};

}  // namespace

TEST_F(ComboPointer, ARealClickOnTheFaceWhileTheListIsOpenOnlyClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenByPointer());
    const HWND hList = combo->GetList()->m_hWnd;
    // Over the face again, which the open list covers in part; the capture
    // sends the click to the list, which finds it outside itself.
    PointerToOwner(kFaceX + 20, kFaceY + 10);
    ClickHere();
    EXPECT_EQ(hList, combo->GetList()->m_hWnd) << "no new list was opened";
    EXPECT_FALSE(IsWindowVisible(hList));
    EXPECT_NE(hList, GetCapture());
    EXPECT_FALSE(combo->GetFace()->IsDropped());
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboPointer, TheRealPointerHighlightsARowAndAClickChoosesIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenByPointer());
    RECT rcList = {};
    GetWindowRect(combo->GetList()->m_hWnd, &rcList);
    // The middle of row 1 (rows of 23 at scale 1).
    PointerToOwner(rcList.left - kPointerOwnerAt.x + 30, rcList.top - kPointerOwnerAt.y + 23 + 11);
    EXPECT_EQ(1, combo->GetList()->GetHover());
    ClickHere();
    EXPECT_FALSE(IsWindowVisible(combo->GetList()->m_hWnd));
    EXPECT_EQ(1, combo->GetCurSel());
    ASSERT_EQ(1u, owner.notices.size());
    EXPECT_EQ(L"disable", owner.notices[0].strText);
    EXPECT_EQ(1, owner.notices[0].nIndex);
}
