// What a screen reader finds on every page and result message, composed as
// the dialogs compose them: each text the page draws is also a static text
// window over the rectangle it was drawn in, carrying exactly the drawn
// text, before the page's controls in the z-order (the order readers read
// in); the windows take no focus and let the mouse through. Read in three
// languages, as the system's own proxy for static text reads them.
#include "SkinTestSupport.h"

#include <oleacc.h>

#include <cmath>
#include <string>
#include <vector>

#include "ComposedPage.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "ManagerPlatform.h"
#include "Policies.h"
#include "ShippedLanguages.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "TestStrings.h"
#include "Texts.h"
#include "resource.h"

using namespace Gdiplus;

namespace {

bool RunsUnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

const DWORD kHours = 4321;

// The texts drawn (not only measured), with their layout rectangles.
struct DrawnText {
    std::wstring text;
    RectF layout;
};
std::vector<DrawnText>* g_pDrawn = nullptr;

GpStatus WINGDIPAPI RecordDrawString(GpGraphics* pGraphics, const WCHAR* pszText, INT nLength, const GpFont* pFont,
                                     const RectF* pLayout, const GpStringFormat* pFormat, const GpBrush* pBrush)
{
    if (g_pDrawn && pszText && pLayout)
        g_pDrawn->push_back({nLength < 0 ? std::wstring(pszText) : std::wstring(pszText, nLength), *pLayout});
    return DllExports::GdipDrawString(pGraphics, pszText, nLength, pFont, pLayout, pFormat, pBrush);
}

// A child window as a reader meets it.
struct ChildRead {
    HWND hWnd = nullptr;
    std::wstring className;
    std::wstring text;
    LONG nStyle = 0;
    RECT rc = {};
    bool bProxy = false;  // the system gave its proxy object
    LONG nRole = 0;
    std::wstring name;
};

// Every child, in z-order, with the role and name the system's proxy gives.
std::vector<ChildRead> ReadChildren(HWND hDialog)
{
    std::vector<ChildRead> children;
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        ChildRead read;
        read.hWnd = hChild;
        wchar_t szClass[64] = {};
        GetClassNameW(hChild, szClass, 64);
        read.className = szClass;
        read.text = WindowText(hChild);
        read.nStyle = GetWindowLongW(hChild, GWL_STYLE);
        GetWindowRect(hChild, &read.rc);
        MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&read.rc), 2);
        IAccessible* pAccessible = nullptr;
        const HRESULT hr = CreateStdAccessibleObject(hChild, OBJID_CLIENT, IID_IAccessible,
                                                     reinterpret_cast<void**>(&pAccessible));
        read.bProxy = SUCCEEDED(hr);
        if (SUCCEEDED(hr)) {
            VARIANT self;
            VariantInit(&self);
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            VARIANT role;
            VariantInit(&role);
            if (SUCCEEDED(pAccessible->get_accRole(self, &role)) && role.vt == VT_I4)
                read.nRole = role.lVal;
            BSTR name = nullptr;
            if (SUCCEEDED(pAccessible->get_accName(self, &name)) && name)
                read.name = name;
            SysFreeString(name);
            pAccessible->Release();
        }
        children.push_back(read);
    }
    return children;
}

bool IsStatic(const ChildRead& child)
{
    return _wcsicmp(child.className.c_str(), L"Static") == 0;
}

// The texts each page and message shows, in reading order.
std::vector<std::wstring> ExpectedTexts(int nState)
{
    Policies policies;
    ReadPolicies(&policies);
    const std::wstring managed = AnyPolicySet(policies) ? std::wstring(LoadText(IDS_SETTINGPAGE_MANAGED)) : L"";
    auto text = [](const TextKey& key) { return std::wstring(LoadText(key)); };
    auto titled = [](const TextKey& key) { return std::wstring(LoadTitledText(key)); };
    CString hours = LoadText(IDS_SETTINGPAGE_MESSAGE3);
    CString number;
    number.Format(L" %d ", static_cast<int>(kHours));
    ReplacePlaceholder(hours, number);
    switch (nState) {
    case DialogStateRemind:
        return {text(IDS_REMINDPAGE_MESSAGE1), text(IDS_REMINDPAGE_MESSAGE2)};
    case DialogStateSettingsOn:
        if (!managed.empty())
            return {titled(IDS_SETTINGPAGE_MESSAGE1), titled(IDS_SETTINGPAGE_MESSAGE2), std::wstring(hours), managed};
        return {titled(IDS_SETTINGPAGE_MESSAGE1), titled(IDS_SETTINGPAGE_MESSAGE2), std::wstring(hours)};
    case DialogStateSettingsOff:
        if (!managed.empty())
            return {titled(IDS_SETTINGPAGE_MESSAGE1), titled(IDS_SETTINGPAGE_MESSAGE2), managed};
        return {titled(IDS_SETTINGPAGE_MESSAGE1), titled(IDS_SETTINGPAGE_MESSAGE2)};
    case DialogStateRemindTurnedOff:
        return {titled(IDS_REMINDRESULT_MESSAGE1)};
    case DialogStateTurnedOn:
        return {titled(IDS_SETTINGRESULT_MESSAGE3), titled(IDS_SETTINGRESULT_MESSAGE4)};
    case DialogStateTurnedOff:
        return {titled(IDS_SETTINGRESULT_MESSAGE1), titled(IDS_SETTINGRESULT_MESSAGE2)};
    case DialogStateTimeReset:
        return {text(IDS_SETTINGRESULT_RESET)};
    default:
        return {};
    }
}

class PageReaderTest : public GdiplusTest, public ::testing::WithParamInterface<const wchar_t*> {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        m_bCom = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        m_settings.SetDword(L"PassedHours", kHours);
        ASSERT_NE(L"", UseShippedLanguage(m_directory.Path(), GetParam()));
    }
    void TearDown() override
    {
        g_managerPlatform = g_systemManagerPlatform;
        g_pDrawn = nullptr;
        InitDialogTexts(L"");
        if (m_bCom)
            CoUninitialize();
        GdiplusTest::TearDown();
    }

    // Composes the page or message, records what it draws and checks its
    // children against it.
    void CheckState(int nState)
    {
        SCOPED_TRACE(testing::Message() << "state " << nState);
        std::vector<DrawnText> drawn;
        g_pDrawn = &drawn;
        g_managerPlatform.pfnGdipDrawString = RecordDrawString;
        CComposedPage page;
        CComposedMessage message;
        const bool bComposed = IsResultState(nState) ? message.Compose(nState) : page.Compose(nState);
        g_managerPlatform = g_systemManagerPlatform;
        g_pDrawn = nullptr;
        ASSERT_TRUE(bComposed);
        const HWND hDialog = IsResultState(nState) ? message.m_hWnd : page.m_hWnd;

        const std::vector<std::wstring> expected = ExpectedTexts(nState);
        const std::vector<ChildRead> children = ReadChildren(hDialog);
        ASSERT_GT(children.size(), expected.size());
        std::vector<std::wstring> texts;
        for (size_t i = 0; i < expected.size(); ++i)
            texts.push_back(children[i].text);
        EXPECT_EQ(expected, texts) << "the texts come first, in the page's order";

        for (size_t i = 0; i < expected.size(); ++i) {
            const ChildRead& child = children[i];
            SCOPED_TRACE(Narrow(child.text.c_str()));
            EXPECT_TRUE(IsStatic(child)) << Narrow(child.className.c_str());
            EXPECT_EQ(SS_NOPREFIX, child.nStyle & SS_NOPREFIX);
            EXPECT_EQ(0, child.nStyle & WS_TABSTOP);
            EXPECT_EQ(WS_VISIBLE, child.nStyle & WS_VISIBLE);
            EXPECT_EQ(HTTRANSPARENT, SendMessageW(child.hWnd, WM_NCHITTEST, 0, 0));
            // Readers read a static text control through the system's proxy
            // for its class, which this system does not hand out
            // (E_NOINTERFACE); where it does, it reads the window text.
            // Wine's 32-bit proxy reads every class it has no proxy of its
            // own for as a client area (ROLE_SYSTEM_CLIENT); Windows reads a
            // static control as static text.
            if (child.bProxy) {
                if (!(RunsUnderWine() && child.nRole == ROLE_SYSTEM_CLIENT)) {
                    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, child.nRole);
                }
                EXPECT_EQ(child.text, child.name);
            }
            // Over the rectangle the text was drawn in.
            bool bOver = false;
            for (const DrawnText& d : drawn) {
                bOver = bOver || (d.text == child.text && std::lround(d.layout.X) == child.rc.left
                                  && std::lround(d.layout.Y) == child.rc.top
                                  && std::lround(d.layout.X + d.layout.Width) == child.rc.right
                                  && std::lround(d.layout.Y + d.layout.Height) == child.rc.bottom);
            }
            EXPECT_TRUE(bOver) << "not drawn in the window's rectangle";
        }

        // Then the controls, none of them a text, OK among them.
        bool bOk = false;
        for (size_t i = expected.size(); i < children.size(); ++i) {
            EXPECT_FALSE(IsStatic(children[i])) << Narrow(children[i].text.c_str()) << " after a control";
            bOk = bOk || children[i].text == std::wstring(LoadText(IDS_OK));
        }
        EXPECT_TRUE(bOk);
    }

    bool m_bCom = false;
    ScopedSettingsRoot m_settings;
    ScopedTempDirectory m_directory;
};

TEST_P(PageReaderTest, EveryDrawnTextIsAStaticTextBeforeTheControls)
{
    for (int nState = DialogStateRemind; nState <= DialogStateTimeReset; ++nState)
        CheckState(nState);
}

// While a policy is in force the settings pages say that some settings are
// managed, read last among the texts; a switch the policy fixes shows its
// value and cannot be changed, by mouse, keyboard or reader.
TEST_P(PageReaderTest, WithAPolicyTheSettingsPagesSayTheyAreManagedAndAFixedSwitchIsLocked)
{
    struct Case {
        const wchar_t* policy;
        DWORD value;
        int nState;
        bool bSwitchable;
    };
    const Case cases[] = {
        {L"UsersMayTurnOff", 0, DialogStateSettingsOn, false},
        {L"UsersMayTurnOff", 0, DialogStateSettingsOff, true},
        {L"RemindersEnabled", 0, DialogStateSettingsOff, false},
        {L"RemindersEnabled", 1, DialogStateSettingsOn, false},
        {L"PostponeHours", 10, DialogStateSettingsOn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.policy) << " " << c.value << " page " << c.nState);
        m_settings.SetPolicy(c.policy, c.value);
        CheckState(c.nState);

        CComposedPage page;
        ASSERT_TRUE(page.Compose(c.nState));
        const std::vector<ChildRead> children = ReadChildren(page.m_hWnd);
        std::vector<std::wstring> texts;
        for (const ChildRead& child : children) {
            if (IsStatic(child))
                texts.push_back(child.text);
        }
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(std::wstring(LoadText(IDS_SETTINGPAGE_MANAGED)), texts.back());
        // The switch is the one control that shows a value of the choices.
        int nSwitches = 0;
        for (const ChildRead& child : children) {
            if (child.text != std::wstring(LoadText(IDS_ENABLE)) && child.text != std::wstring(LoadText(IDS_DISABLE)))
                continue;
            ++nSwitches;
            EXPECT_EQ(c.bSwitchable, IsWindowEnabled(child.hWnd) != FALSE);
        }
        EXPECT_EQ(1, nSwitches);
        m_settings.DeletePolicy(c.policy);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PageReaderTest, ::testing::Values(L"0x0409", L"0x0407", L"0x0411"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             return std::string(info.param == std::wstring(L"0x0409")   ? "English"
                                                : info.param == std::wstring(L"0x0407") ? "German"
                                                                                        : "Japanese");
                         });

}  // namespace
