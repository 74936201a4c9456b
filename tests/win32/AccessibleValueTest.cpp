// The server that gives the system's annotated objects a picker's value, asked as the system
// asks it. Wine keeps no annotations, so no assistive technology reaches it there; on Windows
// it answers for every picker whose own object gives no value.
#include "accessible.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

using namespace Win32Backend;

namespace {

// PROPID_ACC_VALUE and PROPID_ACC_NAME, which the headers give only as link-time data.
constexpr GUID ValueProperty = {
    0x123fe443, 0x211a, 0x4615, {0x95, 0x27, 0xc4, 0x5a, 0x7e, 0x93, 0x71, 0x7a}};
constexpr GUID NameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

struct TWindowDestroy {
  void operator()(HWND Window) const noexcept { DestroyWindow(Window); }
};

// What the server says of Property: the text, when it has the property.
std::optional<std::wstring> Asked(IAccPropServer& Server, const GUID& Property) {
  VARIANT value{};
  value.vt = VT_I4; // the server must say what it gives, or VT_EMPTY
  BOOL has = TRUE;
  EXPECT_EQ(Server.GetPropValue(nullptr, 0, Property, &value, &has), S_OK);
  if (!has) {
    EXPECT_EQ(value.vt, VT_EMPTY);
    return std::nullopt;
  }
  EXPECT_EQ(value.vt, VT_BSTR);
  std::wstring text = value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L"(none)";
  VariantClear(&value);
  return text;
}

} // namespace

TEST(ValueServer, GivesWhatTheWindowShowsAtEachQuestionAndNothingElse) {
  const TUniqueAccessibilityLibrary library = LoadAccessibilityLibrary();
  std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroy> window(CreateWindowExW(
      0, L"STATIC", L"6/16/2000", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(window) << "no window: error " << GetLastError();
  const TComPtr<IAccPropServer> server = NewValueServer(window.get(), *library);

  EXPECT_EQ(Asked(*server, ValueProperty), L"6/16/2000");
  SetWindowTextW(window.get(), L"6/10/2000");
  EXPECT_EQ(Asked(*server, ValueProperty), L"6/10/2000");
  // The name stays the system's, or the annotation's of its own.
  EXPECT_EQ(Asked(*server, NameProperty), std::nullopt);

  void* same = nullptr;
  ASSERT_EQ(server->QueryInterface(IID_IAccPropServer, &same), S_OK);
  static_cast<IUnknown*>(same)->Release();
  EXPECT_EQ(same, server.get());

  window.reset();
  EXPECT_EQ(Asked(*server, ValueProperty), std::nullopt) << "a value for a window that has gone";
}
