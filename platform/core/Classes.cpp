/*
 * Keeps owned components in one vector in the order they were inserted: a search by name returns
 * the first match among direct children, and destruction works from the back. A component records
 * its owner at construction, and insertion accepts it only if that record names this object.
 */
#include "Classes.h"

#include "SysUtils.h"

#include <algorithm>

TNotifyEvent NoOpEvent() {
  return [](TObject*) {};
}

TComponent::~TComponent() {
  // Named, not dispatched: in a destructor no override is left to run.
  TComponent::DestroyComponents();
}

TComponent* TComponent::FindComponent(const std::string& ComponentName) const {
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [&](const auto& c) { return c->Name() == ComponentName; });
  return found == components_.end() ? nullptr : found->get();
}

TComponent& TComponent::InsertComponent(std::unique_ptr<TComponent> Component) {
  if (!Component || Component->Owner() != this)
    throw EInvalidOperation("a component can only be inserted into the owner it was created for");
  components_.push_back(std::move(Component));
  return *components_.back();
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent& Component) {
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [&](const auto& c) { return c.get() == &Component; });
  if (found == components_.end())
    throw EInvalidOperation("component '" + Component.Name() + "' is not owned here");
  std::unique_ptr<TComponent> removed = std::move(*found);
  // The pointer has been moved out, so this erases an empty slot and the component lives on with
  // the caller.
  components_.erase(found);
  return removed;
}

void TComponent::DestroyComponents() noexcept {
  // Popping from the back fixes the order, which clear() does not promise.
  while (!components_.empty())
    components_.pop_back();
}
