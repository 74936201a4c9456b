// The form descriptions the build compiles into the program, each under its form class.
#pragma once

#include <span>
#include <string_view>

namespace WebBackend {

struct TFormResource {
  std::string_view ClassName;
  std::string_view Text;
};

// Defined in the program's generated forms.cpp.
std::span<const TFormResource> FormResources() noexcept;

} // namespace WebBackend
