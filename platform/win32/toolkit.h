// What the backend keeps while the program runs, in one place: a component of the
// application object, made by Backend::Initialize (which TApplication::Initialize calls once
// until the application destroys its components) and destroyed with the application's other
// components, after every form.
#pragma once

#include "Classes.h"
#include "accessible.h"
#include "handles.h"
#include "native.h"

namespace Win32Backend {

// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TObject forbids copies
class TToolkit : public TComponent {
public:
  // Loads the common controls, registers the picker's, the standard controls' and the
  // forms' window classes. Throws EOSError when the system cannot provide them.
  explicit TToolkit(TComponent* AOwner);
  ~TToolkit() override;

  // The window class of every form.
  ATOM FormClass() const noexcept { return formClass_; }

  // The system's accessibility, loaded at the first question of an assistive technology;
  // null where it cannot be had, which is reported once and leaves every control the
  // system's own object.
  TAccessibilityLibrary* Accessibility() noexcept;
  // The same once loaded, and null before: what needs it only if someone listens.
  TAccessibilityLibrary* LoadedAccessibility() const noexcept { return accessibility_.get(); }

private:
  TUniqueModule commonControls_;
  ATOM formClass_ = 0;
  TUniqueAccessibilityLibrary accessibility_; // goes before the forms' window class
  bool accessibilityFailed_ = false;
};

// The application's toolkit; throws EInvalidOperation while it is not up (before
// Backend::Initialize, and once the application has destroyed its components).
TToolkit& Toolkit();

} // namespace Win32Backend
