// Objects, components and ownership.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An event that passes only its sender. Unassigned events run a no-op, so nothing that
// fires one ever tests it for null.
using TNotifyEvent = std::function<void(TObject* Sender)>;
TNotifyEvent NoOpEvent();

// A component has a name and an owner; the owner destroys what it owns, in the reverse
// order of creation, when it is destroyed itself.
// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TObject forbids copies
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner) : owner_(AOwner) {}
  ~TComponent() override;

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string Value) { name_ = std::move(Value); }
  TComponent* Owner() const noexcept { return owner_; }

  int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const { return components_.at(Index).get(); }
  TComponent* FindComponent(const std::string& ComponentName) const;

  // Takes ownership of a component created with this one as its owner.
  TComponent& InsertComponent(std::unique_ptr<TComponent> Component);
  // Gives up ownership of an owned component; throws EInvalidOperation if not owned.
  std::unique_ptr<TComponent> RemoveComponent(TComponent& Component);
  // Destroys every owned component now, the last created first.
  virtual void DestroyComponents() noexcept;

private:
  TComponent* owner_;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> components_;
};

// Creates a T owned by Owner and returns it; Owner destroys it.
template <class T> T& CreateOwned(TComponent& Owner) {
  auto component = std::make_unique<T>(&Owner);
  T& created = *component;
  Owner.InsertComponent(std::move(component));
  return created;
}
