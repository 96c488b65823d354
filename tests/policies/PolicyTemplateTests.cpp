// The administrative template administrators load into Group Policy: it must
// be well-formed and describe exactly the policy values the programs read,
// with the ranges they accept, and each language file must hold every text
// and presentation the template names.
#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Policies.h"
#include "ScopedHandles.h"
#include "TestPaths.h"

namespace {

// Lets CScopedHandle own a COM interface pointer: null means empty, and closing gives back the one
// reference held.
template <class T>
struct ComInterfaceTraits {
    typedef T* Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { p->Release(); }
};
template <class T>
using CComInterface = CScopedHandle<ComInterfaceTraits<T>>;
typedef CScopedHandle<NullHandleTraits<BSTR, SysFreeString>> CBstr;

// Keeps COM initialised on the test's thread. Declare it before any PolicyXml: locals are
// destroyed in reverse order, so the document's interfaces are released while COM is still up.
class ComScope {
public:
    ComScope() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        // Only a successful CoInitializeEx may be balanced. S_FALSE, for a thread already
        // initialised, counts as success and needs its CoUninitialize too.
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT m_hr;
};

// The XML DOM of the system's msxml3, which every Windows has; the import
// library of the tool chain does not carry these two ids.
const CLSID kDomDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
const IID kXmlDomDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// XPath 1.0 has no default namespace, so an unprefixed element name in a query would match nothing
// in these files. Every element in the queries therefore carries the prefix p, while attributes
// without a prefix belong to no namespace and go without.
const wchar_t kNamespaces[] = L"xmlns:p='http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions'";

// A parsed document that answers XPath queries in the policy namespace.
class PolicyXml {
public:
    // Failure is not thrown but shows in Loaded(), which stays false. Check it before any query,
    // because Values uses m_document without testing it for null.
    explicit PolicyXml(const std::wstring& path)
    {
        if (FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, kXmlDomDocument2,
                                    reinterpret_cast<void**>(m_document.receive()))))
            return;
        // Loading is asynchronous by default, and load could then return before the document is
        // parsed.
        m_document.get()->put_async(VARIANT_FALSE);
        // Only well-formedness is asked for here, not validity against a DTD or schema.
        m_document.get()->put_validateOnParse(VARIANT_FALSE);
        // msxml3 defaults to the older XSLPattern language, so XPath has to be chosen before the
        // first query.
        SetProperty(L"SelectionLanguage", L"XPath");
        SetProperty(L"SelectionNamespaces", kNamespaces);
        CBstr file(SysAllocString(path.c_str()));
        VARIANT source;
        VariantInit(&source);
        source.vt = VT_BSTR;
        // The variant only borrows the string, which the CBstr frees. Calling VariantClear on it
        // as well would free it twice.
        source.bstrVal = file.get();
        VARIANT_BOOL loaded = VARIANT_FALSE;
        // A file that cannot be parsed makes load return S_FALSE, which SUCCEEDED accepts, so the
        // flag has to be checked as well.
        m_loaded = SUCCEEDED(m_document.get()->load(source, &loaded)) && loaded == VARIANT_TRUE;
    }

    bool Loaded() const { return m_loaded; }

    // Each node's value of the given attribute, in document order.
    std::vector<std::wstring> Values(const wchar_t* xpath) const
    {
        std::vector<std::wstring> values;
        CComInterface<IXMLDOMNodeList> nodes;
        CBstr query(SysAllocString(xpath));
        // A failed query looks the same as one without matches: an empty list.
        if (FAILED(m_document.get()->selectNodes(query.get(), nodes.receive())) || !nodes)
            return values;
        long count = 0;
        nodes.get()->get_length(&count);
        for (long i = 0; i < count; ++i) {
            CComInterface<IXMLDOMNode> node;
            nodes.get()->get_item(i, node.receive());
            CBstr text;
            // A node without readable text still adds an empty string, so the size of the result
            // equals the number of nodes found. Callers count on that.
            if (node && SUCCEEDED(node.get()->get_text(text.receive())) && text)
                values.push_back(text.get());
            else
                values.push_back(L"");
        }
        return values;
    }

    // The value of a query meant to match exactly one node. Otherwise it returns a marker such as
    // "<0 nodes>" or "<2 nodes>", which makes a comparison fail with a telling message and whose
    // leading '<' lets a caller recognise a missing node.
    std::wstring Value(const std::wstring& xpath) const
    {
        const std::vector<std::wstring> values = Values(xpath.c_str());
        return values.size() == 1 ? values[0] : L"<" + std::to_wstring(values.size()) + L" nodes>";
    }

private:
    void SetProperty(const wchar_t* name, const wchar_t* value)
    {
        CBstr propertyName(SysAllocString(name));
        CBstr text(SysAllocString(value));
        VARIANT variant;
        VariantInit(&variant);
        variant.vt = VT_BSTR;
        variant.bstrVal = text.get();
        m_document.get()->setProperty(propertyName.get(), variant);
    }

    CComInterface<IXMLDOMDocument2> m_document;
    bool m_loaded = false;
};

std::wstring PolicyFile(const char* relative)
{
    return WinePathFromUnix((std::string(VENTALO_POLICY_DIR) + "/" + relative).c_str());
}

// "$(string.X)" names X.
std::set<std::wstring> References(const std::vector<std::wstring>& attributes, const std::wstring& kind)
{
    std::set<std::wstring> names;
    const std::wstring prefix = L"$(" + kind + L".";
    for (const std::wstring& attribute : attributes) {
        // Texts of another kind are skipped. For "$(string.Title)" the prefix has 9 of the 15
        // characters, so 15 - 9 - 1 = 5 are taken: "Title". The matched prefix also ensures that
        // back() is not called on an empty text.
        if (attribute.compare(0, prefix.size(), prefix) == 0 && attribute.back() == L')')
            names.insert(attribute.substr(prefix.size(), attribute.size() - prefix.size() - 1));
    }
    return names;
}

}  // namespace

// Compares the template with kPolicyDefinitions, the programs' own table. The number of policies
// must equal kPolicyCount, and each must name a known value not yet described, so a duplicate
// cannot make up for one left out.
TEST(PolicyTemplate, DescribesExactlyThePolicyValuesTheProgramsRead)
{
    ComScope com;
    PolicyXml admx(PolicyFile("NorvikVentalo.admx"));
    ASSERT_TRUE(admx.Loaded()) << "well-formed";

    EXPECT_EQ(std::vector<std::wstring>{L"NorvikVentalo"}, admx.Values(L"//p:categories/p:category/@name"));
    const std::vector<std::wstring> policies = admx.Values(L"//p:policies/p:policy/@name");
    ASSERT_EQ(static_cast<size_t>(kPolicyCount), policies.size()) << "one policy per value";

    std::set<std::wstring> described;
    for (const std::wstring& name : policies) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const std::wstring policy = L"//p:policy[@name='" + name + L"']";
        EXPECT_EQ(VENTALO_POLICY_KEY_PATH, admx.Value(policy + L"/@key"));
        EXPECT_EQ(L"Machine", admx.Value(policy + L"/@class"));
        EXPECT_EQ(L"NorvikVentalo", admx.Value(policy + L"/p:parentCategory/@ref"));

        // A number typed in (a decimal element), or a switch whose two states
        // write the two values of its range.
        std::wstring valueName = admx.Value(policy + L"/p:elements/p:decimal/@valueName");
        // Without a decimal element the query gives "<0 nodes>", so a leading '<' marks a switch,
        // whose value name stands on the policy itself.
        const bool typedIn = valueName[0] != L'<';
        if (!typedIn)
            valueName = admx.Value(policy + L"/@valueName");
        const PolicyDefinition* definition = nullptr;
        for (const PolicyDefinition& d : kPolicyDefinitions) {
            if (valueName == d.pszValueName)
                definition = &d;
        }
        // Has to be an ASSERT, since the checks below dereference the definition.
        ASSERT_NE(nullptr, definition) << "a value the programs read";
        EXPECT_TRUE(described.insert(valueName).second) << "described once";
        if (typedIn) {
            EXPECT_EQ(std::to_wstring(definition->dwMinimum), admx.Value(policy + L"/p:elements/p:decimal/@minValue"));
            EXPECT_EQ(std::to_wstring(definition->dwMaximum), admx.Value(policy + L"/p:elements/p:decimal/@maxValue"));
            EXPECT_EQ(L"true", admx.Value(policy + L"/p:elements/p:decimal/@required"));
        } else {
            // Sets, because either state may write the minimum. With a range of 0 to 1 both must
            // occur: two states writing 1 give {1}, which differs from {0, 1}.
            const std::set<std::wstring> states = {admx.Value(policy + L"/p:enabledValue/p:decimal/@value"),
                                                   admx.Value(policy + L"/p:disabledValue/p:decimal/@value")};
            const std::set<std::wstring> range = {std::to_wstring(definition->dwMinimum),
                                                  std::to_wstring(definition->dwMaximum)};
            EXPECT_EQ(range, states);
        }
    }
}

// Collects the references made in the template once, then holds each language file against them.
TEST(PolicyTemplate, EveryLanguageFileHoldsEveryTextAndPresentation)
{
    ComScope com;
    PolicyXml admx(PolicyFile("NorvikVentalo.admx"));
    ASSERT_TRUE(admx.Loaded());
    std::vector<std::wstring> attributes;
    for (const wchar_t* xpath : {L"//@displayName", L"//@explainText", L"//@presentation"}) {
        const std::vector<std::wstring> found = admx.Values(xpath);
        attributes.insert(attributes.end(), found.begin(), found.end());
    }
    const std::set<std::wstring> strings = References(attributes, L"string");
    const std::set<std::wstring> presentations = References(attributes, L"presentation");
    // Without this, a template with no references would match an empty string table.
    ASSERT_FALSE(strings.empty());
    ASSERT_EQ(2u, presentations.size());

    for (const char* language : {"en-US/NorvikVentalo.adml", "de-DE/NorvikVentalo.adml"}) {
        SCOPED_TRACE(language);
        PolicyXml adml(PolicyFile(language));
        ASSERT_TRUE(adml.Loaded()) << "well-formed";
        const std::vector<std::wstring> ids = adml.Values(L"//p:stringTable/p:string/@id");
        // Equality works both ways: a text missing from the language file fails, and so does one
        // the template never refers to.
        EXPECT_EQ(strings, std::set<std::wstring>(ids.begin(), ids.end()));
        // The set drops repeated ids, so a smaller set reveals a duplicate that the comparison
        // above cannot see.
        EXPECT_EQ(ids.size(), std::set<std::wstring>(ids.begin(), ids.end()).size()) << "each text once";
        for (const std::wstring& id : ids)
            EXPECT_FALSE(adml.Value(L"//p:string[@id='" + id + L"']").empty());
        const std::vector<std::wstring> shown = adml.Values(L"//p:presentationTable/p:presentation/@id");
        EXPECT_EQ(presentations, std::set<std::wstring>(shown.begin(), shown.end()));
        // Each typed-in number has its box.
        for (const std::wstring& box : adml.Values(L"//p:decimalTextBox/@refId"))
            EXPECT_EQ(L"1", std::to_wstring(admx.Values((L"//p:decimal[@id='" + box + L"']").c_str()).size()));
    }
}
