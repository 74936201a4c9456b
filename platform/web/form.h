// The form's element, as the controls on it see it.
#pragma once

#include "Peers.h"
#include "handles.h"

#include <string>

class TForm;

namespace WebBackend {

// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TControlPeer forbids copies
class TNativeForm final : public TFormPeer {
public:
  explicit TNativeForm(TForm& Form);

  void SetBounds(const TRect& Bounds) override;
  void SetText(const std::string& Text) override;
  // In layout units: the browser may draw the text larger than the form asks (see
  // SpanuloPage.textScale), and the whole layout grows with it.
  TSize TextExtent(const std::string& Text) const override;
  // CSS pixels are 1/96 inch on every screen; the browser maps them to the device's.
  int PixelsPerInch() const override { return 96; }
  void SetClientSize(const TSize& Size) override;
  void SetFont(const TFont& Font) override;
  // As one sentence, in a polite live region of the form's that only assistive technologies
  // see, and that holds nothing once it has been told.
  void Announce(const std::string& Message) noexcept override;
  void Show() override;
  // The controls' elements are their peers' own, and leave the page with them.
  void ReleaseWindows() noexcept override {}

  const TElement& Element() const noexcept { return element_; }
  static TNativeForm& Of(TFormPeer& Peer);

private:
  TForm& form_;
  TElement element_;
  TElement caption_;   // the page's heading
  TElement drawn_;     // a reference line in the form's font as the browser draws it...
  TElement asked_;     // ...and at ten times the size the form asks for
  TElement announcer_; // the live region that tells what a press has brought
  std::string font_;   // the form's font, as CSS writes it
};

// The CSS font of a description's font: its face, then the condensed DejaVu face (whose
// widths come closest to those the layout was made for), then the system's sans-serif.
std::string CssFont(const TFont& Font);
// Its size in CSS pixels, the characters' height without the line's leading.
int AskedSize(const TFont& Font);

} // namespace WebBackend
