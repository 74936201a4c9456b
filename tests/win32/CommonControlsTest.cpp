// The common controls the running program has loaded: version 6, as its manifest asks, now
// that the program loads them itself rather than through the loader's imports.
#include "Driver.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

using namespace Driver;

namespace {

std::vector<std::wstring> LoadedModules(HANDLE Process) {
  std::vector<HMODULE> modules(512);
  DWORD bytes = 0;
  if (!EnumProcessModules(Process, modules.data(),
                          static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes))
    return {};
  modules.resize(std::min<std::size_t>(modules.size(), bytes / sizeof(HMODULE)));
  std::vector<std::wstring> paths;
  for (HMODULE module : modules) {
    wchar_t path[MAX_PATH] = L"";
    if (GetModuleFileNameExW(Process, module, path, MAX_PATH)) {
      std::wstring lower = path;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
      paths.push_back(lower);
    }
  }
  return paths;
}

TEST(CommonControls, AreVersionSixFromTheSideBySideStore) {
  TProgram program;
  ASSERT_TRUE(program.Window()) << "the main window did not appear";
  std::vector<std::wstring> found;
  for (const std::wstring& path : LoadedModules(program.ProcessHandle()))
    if (path.ends_with(L"\\comctl32.dll")) found.push_back(path);
  ASSERT_EQ(found.size(), 1u) << "the program has " << found.size() << " comctl32.dll loaded";
  // The side-by-side store keeps each version in a folder named after its assembly.
  EXPECT_NE(found[0].find(L"\\winsxs\\"), std::wstring::npos) << Narrow(found[0]);
  EXPECT_NE(found[0].find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << Narrow(found[0]);
}

} // namespace
