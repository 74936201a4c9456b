// The page's elements, owned by the program's objects: an element leaves the page when its
// owner is destroyed.
#pragma once

#include <string>

namespace WebBackend {

class TElement {
public:
  // A new element of the HTML tag Tag, not yet in the page.
  explicit TElement(const char* Tag);
  // An element the page made (a handle of SpanuloPage): Adopt takes it over, so that it
  // leaves the page with its owner; Borrow only lets go of the handle at the end.
  static TElement Adopt(int Handle) noexcept { return TElement(Handle, true); }
  static TElement Borrow(int Handle) noexcept { return TElement(Handle, false); }
  TElement(TElement&& Other) noexcept;
  TElement& operator=(TElement&& Other) noexcept;
  TElement(const TElement&) = delete;
  TElement& operator=(const TElement&) = delete;
  ~TElement();

  int Handle() const noexcept { return handle_; }

  void Append(const TElement& Child) const;
  void SetAttribute(const char* Name, const std::string& Value) const;
  void RemoveAttribute(const char* Name) const;
  void SetStyle(const char* Property, const std::string& Value) const;
  void SetText(const std::string& Text) const;
  std::string Value() const;
  void SetValue(const std::string& Value) const;
  void Focus() const;

private:
  TElement(int Handle, bool Owned) noexcept : handle_(Handle), owned_(Owned) {}
  void Release() noexcept;
  int handle_;
  bool owned_ = true;
};

// "12px": a length in CSS pixels.
std::string Pixels(int Length);

} // namespace WebBackend
