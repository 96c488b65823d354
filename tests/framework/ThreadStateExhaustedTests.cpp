// The framework keeps each thread's windows in a fiber-local slot. A process
// that has none left when the framework first needs one (this binary takes
// them all before any framework call) must fail to make windows cleanly:
// neither unbound windows that no object receives nor a crash.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkTestIds.h"
#include "FrameworkTestSupport.h"
#include "WfxDialog.h"
#include "WfxThreadState.h"

TEST(WfxWithoutThreadState, WindowsAndDialogsAreNotMade)
{
    std::vector<DWORD> slots;
    for (DWORD dwSlot; (dwSlot = FlsAlloc(nullptr)) != FLS_OUT_OF_INDEXES;)
        slots.push_back(dwSlot);
    ASSERT_FALSE(slots.empty());

    CWnd wnd;
    EXPECT_FALSE(CreateTestWindow(wnd, L"no thread state"));
    EXPECT_EQ(nullptr, wnd.GetSafeHwnd());
    EXPECT_EQ(nullptr, FindWindowW(nullptr, L"no thread state")) << "no window is left without its object";

    CDialog dialog(IDD_FRAMEWORK_TEST);
    EXPECT_EQ(-1, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.GetSafeHwnd());

    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(GetDesktopWindow()));
    WfxDeleteTempMaps();

    for (DWORD dwSlot : slots)
        FlsFree(dwSlot);
}
