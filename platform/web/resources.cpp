// The form descriptions, compiled into the module (forms.cpp, generated from the
// descriptions by the build).
#include "resources.h"
#include "Backend.h"
#include "SysUtils.h"

std::string Backend::LoadFormResource(const std::string& Name) {
  for (const WebBackend::TFormResource& resource : WebBackend::FormResources())
    if (resource.ClassName == Name) return std::string(resource.Text);
  throw ResourceNotFound(Name);
}
