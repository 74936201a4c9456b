// What the backend keeps while the program runs, in one place: a component of the
// application object, made by Backend::Initialize (which TApplication::Initialize calls once
// until the application destroys its components) and destroyed with the application's other
// components, after every form.
#pragma once

#include "Classes.h"
#include "handles.h"

namespace WebBackend {

// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TObject forbids copies
class TToolkit : public TComponent {
public:
  // Puts the rules every form and control of ours is drawn by into the page. Throws
  // EOSError where there is no page (a program run outside a browser).
  explicit TToolkit(TComponent* AOwner);
  ~TToolkit() override;

  // The page's element the forms stand in.
  const TElement& Root() const noexcept { return root_; }

private:
  TElement styles_;
  TElement root_;
};

// The application's toolkit; throws EInvalidOperation while it is not up (before
// Backend::Initialize, and once the application has destroyed its components).
TToolkit& Toolkit();

} // namespace WebBackend
